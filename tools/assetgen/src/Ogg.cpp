/*
 * Mono float samples are encoded to Ogg Vorbis by WriteOgg, and ReadOgg decodes such a file back
 * to 16-bit samples. Encoding passes from sample buffer to block, packet and page, and the pages
 * collect in memory so that the file is opened only once encoding is complete. The library calls
 * depend on their order: set up, headers, audio, end mark, final flush. WriteOgg reports failure
 * by throwing, ReadOgg through the valid flag of its result.
 */
#include "Ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "Canvas.h"

namespace assetgen {

namespace {

// Good enough for synthesized effects and music played through phone speakers, at a tenth of
// the PCM size.
constexpr float kQuality = 0.4f;

// Owns the encoder's state so every exit path frees it.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  // These flags record how far the setup got, so the destructor clears only what was initialized;
  // each must be set right after its init calls.
  bool analysis = false;
  bool streamOpen = false;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  // Clearing runs in the reverse order of setup, with info last because the dsp state refers to
  // it.
  ~Encoder() {
    if (streamOpen) ogg_stream_clear(&stream);
    if (analysis) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // The library structs hold pointers to memory and to each other, so a copy would free the same
  // memory twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

// A page only points into the stream's own buffers, which later calls may reuse, so its bytes are
// copied at once.
void Append(std::vector<unsigned char>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

void WriteOgg(const std::string& file, const std::vector<float>& samples) {
  Encoder e;
  // The 1 is the channel count. If this fails, the exception leaves both flags false, and only
  // info and comment are cleared.
  if (vorbis_encode_init_vbr(&e.info, 1, kSampleRate, kQuality) != 0) {
    throw std::runtime_error("cannot set up the Vorbis encoder for " + file);
  }
  vorbis_comment_add_tag(&e.comment, "ENCODER", "assetgen");
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  e.analysis = true;
  // A fixed serial number keeps the build's output the same from run to run.
  ogg_stream_init(&e.stream, 0x42726973);
  e.streamOpen = true;

  std::vector<unsigned char> bytes;
  ogg_packet id, comments, books;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &books);
  // The format requires the three headers in this order, ahead of any audio.
  ogg_stream_packetin(&e.stream, &id);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &books);
  ogg_page page;
  // The audio starts on a fresh page, as players expect.
  while (ogg_stream_flush(&e.stream, &page) != 0) Append(bytes, page);

  // Takes out every block the encoder has ready and passes it on as packets and full pages. Too
  // few samples for a block simply stay in the encoder until the next call.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
      vorbis_analysis(&e.block, nullptr);
      vorbis_bitrate_addblock(&e.block);
      while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
        ogg_stream_packetin(&e.stream, &packet);
        while (ogg_stream_pageout(&e.stream, &page) != 0) Append(bytes, page);
      }
    }
  };
  constexpr size_t kChunk = 4096;
  for (size_t start = 0; start < samples.size(); start += kChunk) {
    size_t n = std::min(kChunk, samples.size() - start);
    float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
    // Samples outside -1 to 1 are cut off here. With 10000 samples the chunks are 4096, 4096 and
    // 1808 long.
    for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[start + i], -1.0f, 1.0f);
    vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
    drain();
  }
  // Writing zero samples marks the end of the stream. The drain after it fetches the remaining
  // blocks, and the flush then writes out the last, partly filled page.
  vorbis_analysis_wrote(&e.dsp, 0);
  drain();
  while (ogg_stream_flush(&e.stream, &page) != 0) Append(bytes, page);

  MakeParentDirs(file);
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open shows up here too, because writing to an unopened stream leaves it in a failed
  // state.
  if (!f) throw std::runtime_error("cannot write " + file);
}

WavInfo ReadOgg(const std::string& file) {
  WavInfo info;
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) return info;
  vorbis_info* vi = ov_info(&vf, -1);
  info.channels = vi->channels;
  info.sampleRate = static_cast<int>(vi->rate);
  info.bitsPerSample = 16;
  char buffer[8192];
  int section = 0;
  bool ok = true;
  for (;;) {
    // The arguments ask for little-endian, 2-byte, signed samples. The result is a byte count, 0
    // at the end and negative on an error, and one call may return less than the buffer holds.
    long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      // A damaged stream keeps the samples decoded so far but is reported as not valid.
      ok = false;
      break;
    }
    for (long i = 0; i + 1 < got; i += 2) {
      // The low byte comes first: 0x34, 0x12 gives 0x1234. The casts to unsigned char stop a byte
      // of 0x80 or more from spreading its sign into the other half.
      info.samples.push_back(static_cast<int16_t>(static_cast<unsigned char>(buffer[i]) |
                                                  static_cast<unsigned char>(buffer[i + 1]) << 8));
    }
  }
  ov_clear(&vf);
  info.valid = ok;
  return info;
}

}  // namespace assetgen
