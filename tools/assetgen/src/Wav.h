#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Writes 16-bit PCM mono at kSampleRate; samples in [-1, 1] are clamped. Throws on failure.
void WriteWav(const std::string& file, const std::vector<float>& samples);

struct WavInfo {
  bool valid = false;
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::vector<int16_t> samples;
};

// Reads a PCM WAV written by WriteWav (or any canonical RIFF PCM file).
WavInfo ReadWav(const std::string& file);

}  // namespace assetgen
