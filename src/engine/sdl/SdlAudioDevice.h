#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

/// Sound output over SDL_mixer. A looping main clip plays as the mixer's music stream (there is
/// one: a second source starting a loop takes it over); a main clip that does not loop plays on a
/// channel kept for its source; one-shots mix on the remaining channels, the oldest giving way
/// when all are busy. A source's volume applies to everything it plays, one-shots included (they
/// keep their own factor). Clips are decoded once per file and kept. With no audio device the
/// game goes on silently after one log line. Owned by the host, which installs it with
/// Audio::SetDevice.
class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  /// False when there is no device: every call does nothing.
  bool IsOpen() const { return open; }

  void PlayMain(int source, const AudioClip& clip, bool loop, float volume, float offset) override;
  void PlayOneShot(int source, const AudioClip& clip, float volume) override;
  void Stop(int source) override;
  void SetVolume(int source, float volume) override;

  /// What sounds now, for tests: mixer channels busy and whether the music stream plays.
  int PlayingChannels() const;
  bool MusicPlaying() const;

  static constexpr int kChannels = 16;
  /// Channels kept for main clips that do not loop, one per source at a time.
  static constexpr int kMainChannels = 4;

 private:
  /// Sources are told apart by id; -1 marks a channel or the music stream as nobody's.
  static constexpr int kNobody = -1;
  struct Channel {
    int source = kNobody;
    /// The one-shot's own factor, times the source's volume.
    float scale = 1.0f;
  };

  Mix_Chunk* Chunk(const AudioClip& clip);
  Mix_Music* Music(const AudioClip& clip);
  int MainChannelFor(int source);
  float SourceVolume(int source) const;
  void Apply(int channel);
  void StopMain(int source);
  void Halt(int source, int fromChannel, int toChannel);

  bool open = false;
  std::map<std::string, Mix_Chunk*> chunks;
  std::map<std::string, Mix_Music*> musics;
  std::map<int, float> volumes;
  std::vector<Channel> channels;
  /// Parts of chunks played from an offset; they borrow their parent's samples.
  std::vector<Mix_Chunk*> views;
  int musicSource = kNobody;
};

}  // namespace engine::sdl
