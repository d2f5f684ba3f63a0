/*
 * Plays the game's sounds through SDL_mixer and remembers which source plays where. PlayMain sends
 * a loop to the music stream and other clips to channels 0 to 3; PlayOneShot uses channels 4 to
 * 15. Both record the source, in `channels` or `musicSource`, and SetVolume and Stop find what to
 * change through those records. Loaded clips stay in two maps, keyed by file, until the destructor
 * frees them.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::sdl {

namespace {
constexpr int kOneShotGroup = 1;

// Clamps, then rounds to the mixer's 0 to 128 range: 0.3 gives 38.4, so 38; 1.7 gives 128.
int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudioDevice::SdlAudioDevice() : channels(kChannels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("Audio: no sound device, playing silently (") + SDL_GetError() + ")");
    return;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Error(std::string("Audio: no sound device, playing silently (") + Mix_GetError() + ")");
    // `open` is still false, so the destructor will return early; the subsystem has to be given
    // back here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open = true;
  // The clips are Ogg Vorbis; without the decoder they would fail one by one as they play.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    Log::Error(std::string("Audio: no Ogg Vorbis decoder, sounds stay silent (") + Mix_GetError() +
               ")");
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kMainChannels);
  // The end of the range is inclusive: the group covers channels 4 to 15.
  Mix_GroupChannels(kMainChannels, kChannels - 1, kOneShotGroup);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!open) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  // Views go before the chunks whose samples they borrow; freeing a view releases its header, not
  // the samples.
  for (Mix_Chunk* v : views) Mix_FreeChunk(v);
  for (auto& [file, c] : chunks) {
    if (c) Mix_FreeChunk(c);
  }
  for (auto& [file, m] : musics) {
    if (m) Mix_FreeMusic(m);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Chunk(const AudioClip& clip) {
  std::string file = clip.file.string();
  // The entry goes in as null first, so a failed load stays null: it is logged once and the file
  // is not tried again.
  auto [it, inserted] = chunks.try_emplace(file, nullptr);
  if (inserted) {
    it->second = Mix_LoadWAV(file.c_str());
    if (!it->second) Log::Error("Audio: cannot load " + clip.path + ": " + Mix_GetError());
  }
  return it->second;
}

Mix_Music* SdlAudioDevice::Music(const AudioClip& clip) {
  std::string file = clip.file.string();
  auto [it, inserted] = musics.try_emplace(file, nullptr);
  if (inserted) {
    it->second = Mix_LoadMUS(file.c_str());
    if (!it->second) Log::Error("Audio: cannot load " + clip.path + ": " + Mix_GetError());
  }
  return it->second;
}

float SdlAudioDevice::SourceVolume(int source) const {
  auto it = volumes.find(source);
  return it == volumes.end() ? 1.0f : it->second;
}

void SdlAudioDevice::Apply(int ch) {
  const Channel& c = channels[static_cast<std::size_t>(ch)];
  Mix_Volume(ch, MixVolume(c.scale * SourceVolume(c.source)));
}

// The search goes on past the first idle channel, since a later one may still be recorded for this
// source.
int SdlAudioDevice::MainChannelFor(int source) {
  int free = -1;
  for (int ch = 0; ch < kMainChannels; ++ch) {
    if (channels[static_cast<std::size_t>(ch)].source == source) return ch;
    if (free < 0 && !Mix_Playing(ch)) free = ch;
  }
  // All kept channels busy with other sources: the first gives way.
  return free < 0 ? 0 : free;
}

void SdlAudioDevice::PlayMain(int source, const AudioClip& clip, bool loop, float volume,
                              float offset) {
  if (!open) return;
  volumes[source] = volume;
  // A source has one main clip at a time, so its previous one ends first, even if the new clip
  // then fails to load.
  StopMain(source);
  if (loop) {
    Mix_Music* music = Music(clip);
    if (!music) return;
    musicSource = source;
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(music, -1);
    // Not every format seeks; those start from the top.
    if (offset > 0.0f) Mix_SetMusicPosition(static_cast<double>(offset));
    return;
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  if (offset > 0.0f) {
    // Start part-way in: a chunk over the rest of the samples, on whole sample frames.
    int freq = 0;
    Uint16 format = 0;
    int chans = 0;
    Mix_QuerySpec(&freq, &format, &chans);
    Uint32 frameBytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8 * chans);
    // The cut to whole frames comes before the multiplication, or playback could start in the
    // middle of a frame. At 44100 Hz in 16-bit stereo, 0.5 s is 22050 frames of 4 bytes, so 88200
    // bytes.
    auto skip = static_cast<Uint32>(static_cast<double>(offset) * freq) * frameBytes;
    if (skip >= chunk->alen) return;
    Mix_Chunk* view = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
    if (!view) return;
    views.push_back(view);
    chunk = view;
  }
  int ch = MainChannelFor(source);
  Mix_HaltChannel(ch);
  // Apply reads this record, so it is written first; the volume is set before the clip starts.
  channels[static_cast<std::size_t>(ch)] = {source, 1.0f};
  Apply(ch);
  Mix_PlayChannel(ch, chunk, 0);
}

void SdlAudioDevice::PlayOneShot(int source, const AudioClip& clip, float volume) {
  if (!open) return;
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  int ch = Mix_GroupAvailable(kOneShotGroup);
  if (ch < 0) {
    ch = Mix_GroupOldest(kOneShotGroup);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
  }
  // The source's volume is already in `volume`; keep the one-shot's own part of it.
  float sourceVolume = SourceVolume(source);
  // Dividing the source's volume out lets Apply multiply a later one back in: 0.4 at source volume
  // 0.5 keeps 0.8, and SetVolume(0.25) then gives 0.2. A source at 0 cannot be divided by, so
  // `volume` itself is kept.
  float scale = sourceVolume > 0.0f ? volume / sourceVolume : volume;
  channels[static_cast<std::size_t>(ch)] = {source, scale};
  Mix_Volume(ch, MixVolume(volume));
  Mix_PlayChannel(ch, chunk, 0);
}

// Covers `from` up to but not including `to`. A clip that ended by itself leaves its record
// behind, so a match may already be silent.
void SdlAudioDevice::Halt(int source, int from, int to) {
  for (int ch = from; ch < to; ++ch) {
    if (channels[static_cast<std::size_t>(ch)].source == source) {
      Mix_HaltChannel(ch);
      channels[static_cast<std::size_t>(ch)] = {};
    }
  }
}

void SdlAudioDevice::StopMain(int source) {
  if (musicSource == source) {
    Mix_HaltMusic();
    musicSource = kNobody;
  }
  Halt(source, 0, kMainChannels);
  // Offset views may be freed once nothing plays them; the kept channels are the only players.
  bool mainBusy = false;
  for (int ch = 0; ch < kMainChannels; ++ch) mainBusy = mainBusy || Mix_Playing(ch) != 0;
  // Another source may still be playing a view, so the whole list waits for a call that finds
  // these channels idle.
  if (!mainBusy) {
    for (Mix_Chunk* v : views) Mix_FreeChunk(v);
    views.clear();
  }
}

void SdlAudioDevice::Stop(int source) {
  if (!open) return;
  StopMain(source);
  Halt(source, kMainChannels, kChannels);
}

void SdlAudioDevice::SetVolume(int source, float volume) {
  if (!open) return;
  volumes[source] = volume;
  if (musicSource == source) Mix_VolumeMusic(MixVolume(volume));
  for (int ch = 0; ch < kChannels; ++ch) {
    if (channels[static_cast<std::size_t>(ch)].source == source) Apply(ch);
  }
}

int SdlAudioDevice::PlayingChannels() const {
  // Counts mixer channels; the music stream is not among them.
  return open ? Mix_Playing(-1) : 0;
}

bool SdlAudioDevice::MusicPlaying() const {
  return open && Mix_PlayingMusic() != 0;
}

}  // namespace engine::sdl
