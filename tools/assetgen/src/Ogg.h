#pragma once

#include <string>
#include <vector>

#include "Wav.h"

namespace assetgen {

// Encodes mono samples at kSampleRate as Ogg Vorbis; samples in [-1, 1] are clamped. The
// stream's last granule position is the exact sample count, so the clip keeps its length.
// Throws std::runtime_error.
void WriteOgg(const std::string& file, const std::vector<float>& samples);

// Decodes an Ogg Vorbis file to 16-bit samples (interleaved when it has several channels).
WavInfo ReadOgg(const std::string& file);

}  // namespace assetgen
