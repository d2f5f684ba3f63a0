#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {

/// The sound output a back end provides. Sources tell it what to play; the timing of what plays
/// is kept by the sources themselves, on the clock, so headless runs behave as a device does.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void PlayMain(int source, const AudioClip& clip, bool loop, float volume,
                        float offset) = 0;
  virtual void PlayOneShot(int source, const AudioClip& clip, float volume) = 0;
  virtual void Stop(int source) = 0;
  virtual void SetVolume(int source, float volume) = 0;
};

/// One play, as the recording device keeps it.
struct PlayRecord {
  std::string source;
  std::string clip;
  float volume = 1.0f;
  bool oneShot = false;
  double at = 0.0;
};

/// The process-wide audio output and the record of every play.
class Audio {
 public:
  static void SetDevice(AudioDevice* d) { device = d; }
  static AudioDevice* Device() { return device; }
  static void Record(PlayRecord r);
  static const std::vector<PlayRecord>& Records() { return records; }
  static void ClearRecords() { records.clear(); }

 private:
  static inline AudioDevice* device = nullptr;
  static inline std::vector<PlayRecord> records;
};

/// A sound source on an object: one main clip (looping or not) plus overlapping one-shots. Time is
/// the real (unscaled) clock; deactivating the object stops it.
class AudioSource : public Component {
 public:
  Handle<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;

  float volume() const { return volumeValue; }
  void SetVolume(float v);
  /// Play position of the main clip in seconds.
  float time() const;
  void SetTime(float seconds);
  /// True while the main clip or any one-shot is sounding.
  bool isPlaying() const;
  bool mainPlaying() const;

  void Play();
  void Stop();
  void PlayOneShot(const Handle<AudioClip>& shot, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  int Id() const;
  bool CanPlay() const;
  float volumeValue = 1.0f;
  bool playing = false;
  double startedAt = 0.0;
  float pausedOffset = 0.0f;
  double oneShotsEnd = 0.0;
};

}  // namespace engine
