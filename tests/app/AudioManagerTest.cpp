/*
 * Drives the audio manager of a fully launched app and checks it through the play records that the
 * engine's audio layer keeps. The fixture launches, waits for the start-up sounds to end and
 * clears the records, so a test sees just its own plays. Tests then set the static sound switch,
 * call the manager and compare clip ids, volumes and playing states. The switch is inverted:
 * soundOn 0 lets effects through and 1 mutes them. Time passes through the app's virtual clock.
 */
#include <gtest/gtest.h>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "cli/App.h"
#include "engine/Audio.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

// The real scene on the headless back end, launched on an empty data folder.
struct AudioManagerTest : ::testing::Test {
  void SetUp() override {
    app.Launch();
    audio = GameManager::instance->audioManager;
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->boardHit) << "the sound clips must be built into the assets folder";
    // Let the first launch's purchase sounds end.
    app.Advance(5.0);
    engine::Audio::ClearRecords();
  }
  // Turns the recorded clips back into sound ids, in play order, so a test can compare whole
  // sequences.
  std::vector<int> PlayedIds() const {
    std::vector<int> ids;
    for (auto& r : engine::Audio::Records()) ids.push_back(AudioManager::SoundIdOfClip(r.clip));
    return ids;
  }
  testsupport::TempDir dir;
  // Members are built in declaration order and destroyed in reverse, so dir must stay above app:
  // its path is needed here, and the folder outlives the app.
  App app{{dir.path, 1, "en_US"}};
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, EveryIdPlaysItsOwnClipOnlyWhileSoundIsOn) {
  GameManager::soundOn = 1;
  for (int id = 0; id < AudioManager::kSoundCount; ++id) audio->Play(id);
  EXPECT_TRUE(PlayedIds().empty());
  GameManager::soundOn = 0;
  std::vector<int> all;
  for (int id = 0; id < AudioManager::kSoundCount; ++id) {
    audio->Play(id);
    all.push_back(id);
  }
  EXPECT_EQ(PlayedIds(), all);
  for (auto& r : engine::Audio::Records()) {
    EXPECT_TRUE(r.oneShot);
    EXPECT_EQ(r.source, "sfxAudio");
  }
}

TEST_F(AudioManagerTest, IdsOutsideTheTableAreIgnored) {
  GameManager::soundOn = 0;
  audio->Play(11);
  audio->Play(-1);
  EXPECT_TRUE(engine::Audio::Records().empty());
}

TEST_F(AudioManagerTest, EffectsOverlapAndStopAllSparesTheMusic) {
  GameManager::soundOn = 0;
  ASSERT_TRUE(audio->backgroundMusic->isPlaying()) << "sound is on at a first launch";
  audio->Play(AudioManager::SOUND_DICE_ROLLING);
  audio->Play(AudioManager::SOUND_ROLL_SIX);
  EXPECT_EQ(PlayedIds(), (std::vector<int>{1, 8}));
  app.RunFrames(1);
  EXPECT_TRUE(audio->sfxAudio->isPlaying());
  audio->StopAll();
  EXPECT_FALSE(audio->sfxAudio->isPlaying());
  EXPECT_TRUE(audio->backgroundMusic->isPlaying());
}

TEST_F(AudioManagerTest, EffectsFallSilentAfterTheirLengthOnTheVirtualClock) {
  GameManager::soundOn = 0;
  audio->Play(AudioManager::SOUND_DICE_ROLLING);
  float length = audio->diceRolling->length;
  ASSERT_GT(length, 0.0f);
  // The two advances add up to the clip's length plus 0.1 s: a 2 s clip is checked at 1.0 s and
  // again at 2.1 s.
  app.Advance(length * 0.5);
  EXPECT_TRUE(audio->sfxAudio->isPlaying());
  app.Advance(length * 0.5 + 0.1);
  EXPECT_FALSE(audio->sfxAudio->isPlaying());
}

TEST_F(AudioManagerTest, VolumesAreIndependent) {
  GameManager::soundOn = 0;
  AudioManager::SFX_VOLUME = 0.0f;
  audio->Play(AudioManager::SOUND_PIN_EAT);
  ASSERT_EQ(engine::Audio::Records().size(), 1u);
  // An effect at volume zero still leaves a record, unlike a muted one.
  EXPECT_EQ(engine::Audio::Records()[0].volume, 0.0f);
  EXPECT_TRUE(audio->backgroundMusic->isPlaying());
  EXPECT_GT(audio->backgroundMusic->volume(), 0.0f);

  AudioManager::SFX_VOLUME = 0.8f;
  audio->backgroundMusic->SetVolume(0.0f);
  audio->Play(AudioManager::SOUND_PIN_EAT);
  EXPECT_FLOAT_EQ(engine::Audio::Records()[1].volume, 0.8f);
}

TEST_F(AudioManagerTest, BoardHitReplacesTheMainClipWithoutCuttingOneShots) {
  GameManager::soundOn = 1;  // this path does not consult the mute
  audio->Play(AudioManager::SOUND_GAME_FINISHED);
  EXPECT_TRUE(engine::Audio::Records().empty());
  GameManager::soundOn = 0;
  audio->Play(AudioManager::SOUND_GAME_FINISHED);
  audio->PlayBoardHit();
  audio->PlayBoardHit();
  // The fanfare is id 3 and the board hit id 0, so record 1 below is the first board hit.
  EXPECT_EQ(PlayedIds(), (std::vector<int>{3, 0, 0}));
  EXPECT_FALSE(engine::Audio::Records()[1].oneShot);
  app.Advance(audio->boardHit->length + 0.05);
  EXPECT_TRUE(audio->sfxAudio->isPlaying()) << "the fanfare goes on";
  audio->sfxAudio->gameObject().SetActive(false);
  audio->PlayBoardHit();
  // With the source's object inactive the last call adds no record, and the count stays at three.
  EXPECT_EQ(engine::Audio::Records().size(), 3u);
}

}  // namespace
}  // namespace brisquel
