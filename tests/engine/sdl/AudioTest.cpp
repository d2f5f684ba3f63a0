/*
 * Exercises the sound device by starting and stopping clips for numbered sources, then asking how
 * many channels are busy and whether the music stream runs. The fixture writes a real tone file
 * first, so loading and decoding are part of what is tested. Calls go straight to a device in the
 * earlier tests and through AudioSource components and the window host in the last one. The counts
 * hold because the tone outlasts each test.
 */
#include <cmath>
#include <cstdio>
#include <fstream>

#include "SdlFixture.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "support/TempDir.h"

namespace {

using engine::sdl::SdlAudioDevice;

// A mono 16-bit tone, long enough to be still sounding when the test looks.
void WriteWav(const std::filesystem::path& file, float seconds) {
  const std::uint32_t rate = 22050;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus 2 bytes a
  // frame. Ten seconds are 220500 frames, so 441036.
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is plain PCM, and the next 1 is the channel count.
  u16(1);
  u16(1);
  u32(rate);
  // Bytes a second, then bytes a frame: one channel of two bytes makes 44100 and 2.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    // Going through int16_t first keeps the negative half of the wave; its bit pattern is then
    // written unchanged.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.06))));
  }
}

struct AudioTest : ::testing::Test {
  AudioTest() {
    sdltest::UseDummySdl();
    WriteWav(toneFile, 10.0f);
    tone.path = "Sounds/tone";
    tone.file = toneFile;
    tone.length = 10.0f;
  }
  testsupport::TempDir dir;
  // Must stay declared after dir, because members are initialized in declaration order and this
  // one reads dir.path.
  std::filesystem::path toneFile = dir.path / "tone.wav";
  engine::AudioClip tone;
};

TEST_F(AudioTest, SourcesPlayAndStopTheirOwnSounds) {
  SdlAudioDevice device;
  ASSERT_TRUE(device.IsOpen());
  device.PlayOneShot(1, tone, 0.5f);
  device.PlayOneShot(2, tone, 1.0f);
  EXPECT_EQ(device.PlayingChannels(), 2);
  device.SetVolume(1, 0.2f);
  device.Stop(1);
  // Source 2's sound is the one left.
  EXPECT_EQ(device.PlayingChannels(), 1);

  // A looping main clip is the music; starting it leaves the source's one-shots alone.
  device.PlayMain(2, tone, true, 0.8f, 0.0f);
  EXPECT_TRUE(device.MusicPlaying());
  // Still that one-shot: the music stream is not counted among the channels.
  EXPECT_EQ(device.PlayingChannels(), 1);
  device.SetVolume(2, 0.1f);
  device.Stop(2);
  EXPECT_FALSE(device.MusicPlaying());
  EXPECT_EQ(device.PlayingChannels(), 0);

  // A main clip that does not loop plays on a channel, also from part-way in.
  device.PlayMain(3, tone, false, 1.0f, 4.0f);
  EXPECT_EQ(device.PlayingChannels(), 1);
  device.PlayMain(3, tone, false, 1.0f, 0.0f);
  // Starting a source's main clip again replaces the one it was playing, so the count stays at 1
  // rather than 2.
  EXPECT_EQ(device.PlayingChannels(), 1);
  device.Stop(3);
  EXPECT_EQ(device.PlayingChannels(), 0);
  // Past its end there is nothing to play.
  device.PlayMain(3, tone, false, 1.0f, 11.0f);
  EXPECT_EQ(device.PlayingChannels(), 0);
}

TEST_F(AudioTest, ManyOneShotsShareTheChannelsTheOldestGivingWay) {
  SdlAudioDevice device;
  ASSERT_TRUE(device.IsOpen());
  device.PlayMain(9, tone, false, 1.0f, 0.0f);
  // The loop has to ask for at least as many sounds as there are one-shot channels, or the count
  // below would fall short.
  for (int i = 0; i < 40; ++i) device.PlayOneShot(1, tone, 1.0f);
  EXPECT_EQ(device.PlayingChannels(),
            SdlAudioDevice::kChannels - SdlAudioDevice::kMainChannels + 1);
  device.Stop(1);
  // Source 9's main clip outlived the flood, since one-shots do not take over the channels kept
  // for main clips.
  EXPECT_EQ(device.PlayingChannels(), 1);
}

TEST_F(AudioTest, AClipThatDoesNotLoadIsLoggedOnceAndSilent) {
  SdlAudioDevice device;
  engine::LogCapture log;
  engine::AudioClip missing;
  missing.path = "Sounds/missing";
  missing.file = dir.path / "missing.wav";
  device.PlayOneShot(1, missing, 1.0f);
  device.PlayOneShot(1, missing, 1.0f);
  device.PlayMain(1, missing, true, 1.0f, 0.0f);
  EXPECT_EQ(device.PlayingChannels(), 0);
  EXPECT_FALSE(device.MusicPlaying());
  // One line for the samples, one for the music stream, none for the repeat.
  EXPECT_EQ(log.All().size(), 2u);
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameGoesOnSilently) {
  // Has to be set before the device is constructed, as SDL picks its driver when audio is opened.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::LogCapture log;
  SdlAudioDevice device;
  EXPECT_FALSE(device.IsOpen());
  device.PlayMain(1, tone, true, 1.0f, 2.0f);
  device.PlayOneShot(1, tone, 1.0f);
  device.SetVolume(1, 0.5f);
  device.Stop(1);
  EXPECT_EQ(device.PlayingChannels(), 0);
  EXPECT_FALSE(device.MusicPlaying());
  // The failed opening is what gets logged; the calls made on the closed device add nothing. It is
  // an ASSERT because the next line reads the first entry.
  ASSERT_EQ(log.All().size(), 1u);
  EXPECT_EQ(log.All()[0].level, engine::Log::Level::Error);

  // The window opens all the same.
  auto o = sdltest::SdlFixture::Options(480, 800);
  o.audio = true;
  engine::sdl::SdlHost host(o);
  EXPECT_FALSE(host.audio()->IsOpen());
}

TEST_F(AudioTest, AudioSourcesPlayThroughTheHostsDevice) {
  auto o = sdltest::SdlFixture::Options(480, 800);
  o.audio = true;
  engine::sdl::SdlHost host(o);
  ASSERT_TRUE(host.audio()->IsOpen());
  engine::Scene scene;
  auto& music = scene.CreateObject("music").AddComponent<engine::AudioSource>();
  music.clip = std::make_shared<engine::AudioClip>(tone);
  music.loop = true;
  music.Play();
  EXPECT_TRUE(host.audio()->MusicPlaying());
  music.PlayOneShot(music.clip, 0.5f);
  EXPECT_EQ(host.audio()->PlayingChannels(), 1);
  // Deactivating the object silences both its looping clip and its one-shot.
  music.gameObject().SetActive(false);
  EXPECT_FALSE(host.audio()->MusicPlaying());
  EXPECT_EQ(host.audio()->PlayingChannels(), 0);
}

}  // namespace
