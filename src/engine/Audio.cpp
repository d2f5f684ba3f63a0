/*
 * Whether a source sounds, and where in its clip it is, is worked out from Time::unscaledTime
 * rather than asked of the device. Play stores a start time that the query methods compare with
 * the clock. The device is optional and hears of a change only after the source has updated its
 * own state.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

void Audio::Record(PlayRecord r) {
  if (Application::keepRecords) records.push_back(std::move(r));
}

int AudioSource::Id() const {
  // The address is stable for the source's life and unique among live sources.
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(this) & 0x7fffffff);
}

void AudioSource::SetVolume(float v) {
  volumeValue = std::clamp(v, 0.0f, 1.0f);
  if (auto* d = Audio::Device()) d->SetVolume(Id(), volumeValue);
}

// `playing` stays true when an unlooped clip runs out; the clock comparison is what ends it.
bool AudioSource::mainPlaying() const {
  if (!playing || !clip) return false;
  if (loop) return true;
  return Time::unscaledTime - startedAt < static_cast<double>(clip->length);
}

bool AudioSource::isPlaying() const {
  return mainPlaying() || Time::unscaledTime < oneShotsEnd;
}

float AudioSource::time() const {
  if (!clip || clip->length <= 0.0f) return 0.0f;
  if (!mainPlaying()) return pausedOffset;
  double t = Time::unscaledTime - startedAt;
  // A 3 second loop started 7.5 seconds ago is at 1.5.
  if (loop) t = std::fmod(t, static_cast<double>(clip->length));
  return static_cast<float>(t);
}

void AudioSource::SetTime(float seconds) {
  float len = clip ? clip->length : 0.0f;
  float t = len > 0.0f ? std::clamp(seconds, 0.0f, len) : 0.0f;
  if (mainPlaying()) {
    // Moving the start back by t makes time() read t from now on. An idle source keeps t in
    // pausedOffset for the next Play instead.
    startedAt = Time::unscaledTime - static_cast<double>(t);
    if (auto* d = Audio::Device(); d && clip) d->PlayMain(Id(), *clip, loop, volumeValue, t);
  } else {
    pausedOffset = t;
  }
}

// A source may be played by another component's Awake, before its own OnEnable has run.
bool AudioSource::CanPlay() const {
  return enabled() && gameObject().activeInHierarchy();
}

void AudioSource::Play() {
  if (!clip || !CanPlay()) return;
  float offset = pausedOffset;
  pausedOffset = 0.0f;
  playing = true;
  // At clock 10 with an offset of 2 the start becomes 8, so time() reads 2 at once. The offset is
  // used up here, and a later Play begins at 0 unless SetTime stores another.
  startedAt = Time::unscaledTime - static_cast<double>(offset);
  Audio::Record({gameObject().name, clip->path, volumeValue, false, Time::unscaledTime});
  if (auto* d = Audio::Device()) d->PlayMain(Id(), *clip, loop, volumeValue, offset);
}

void AudioSource::Stop() {
  // Stopping an idle source keeps a position that SetTime stored for the next Play.
  if (mainPlaying()) pausedOffset = 0.0f;
  playing = false;
  oneShotsEnd = 0.0;
  if (auto* d = Audio::Device()) d->Stop(Id());
}

void AudioSource::PlayOneShot(const Handle<AudioClip>& shot, float volumeScale) {
  if (!shot || !CanPlay()) return;
  // The latest end wins, so a short shot begun during a longer one does not cut isPlaying short.
  oneShotsEnd = std::max(oneShotsEnd, Time::unscaledTime + static_cast<double>(shot->length));
  float v = volumeValue * std::clamp(volumeScale, 0.0f, 1.0f);
  Audio::Record({gameObject().name, shot->path, v, true, Time::unscaledTime});
  if (auto* d = Audio::Device()) d->PlayOneShot(Id(), *shot, v);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  playing = false;
  oneShotsEnd = 0.0;
  if (auto* d = Audio::Device()) d->Stop(Id());
}

}  // namespace engine
