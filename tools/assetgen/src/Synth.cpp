/*
 * Turns note parameters into samples and mixes them in memory. Each voice computes its sound
 * sample by sample from its own start time and adds it to a Track, so voices may overlap and come
 * in any order. The Track's whole-mix steps work on what is in the buffer at that moment, so they
 * belong after the last voice. Oscillators read one shared sine table by phase in cycles, and
 * voices with an Env take their loudness from Level. Filter, phase and noise state is local to a
 * call, so one note does not affect the next.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Draw.h"

namespace assetgen {

Track::Track(double seconds, bool loop)
    : data_(static_cast<size_t>(std::llround(seconds * kSampleRate)), 0.0f), loop_(loop) {}

// Sums into the mix and leaves its length fixed. On a loop of 100 samples, index 205 lands on 5
// and -3 on 97; a one-shot drops both, which is how long tails get cut. A loop must not be empty,
// since its length is the divisor.
void Track::Add(int64_t index, double value) {
  const int64_t n = static_cast<int64_t>(data_.size());
  if (loop_) {
    index %= n;
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  data_[static_cast<size_t>(index)] += static_cast<float>(value);
}

void Track::Normalize(double peak) {
  float top = 0;
  for (float v : data_) top = std::max(top, std::abs(v));
  // Silence has no peak to scale by and is left alone. Quiet mixes are raised as well as loud ones
  // lowered: a top of 0.5 with a peak of 0.85 gives a factor of 1.7.
  if (top <= 0) return;
  float k = static_cast<float>(peak / top);
  for (float& v : data_) v *= k;
}

// Four parallel combs build the decaying echoes and two further delay stages in series thicken
// them. The mix itself stays unchanged until the last loop, so the combs all hear the dry sound.
void Track::Reverb(double wet, double room) {
  const size_t n = data_.size();
  const std::array<double, 4> combs = {0.0297, 0.0371, 0.0411, 0.0437};
  const std::array<double, 2> allpasses = {0.005, 0.0017};
  // Chosen so that a 37.1 ms echo falls to a thousandth after `room` seconds: for 0.5 s the factor
  // is about 0.6. The four combs share it, and the floor of 0.1 keeps the division sound for tiny
  // rooms.
  const double feedback = std::pow(0.001, 0.0371 / std::max(0.1, room));
  std::vector<float> out(n, 0.0f);
  // A looping track is fed twice, so the tail of its end rings into its start.
  const size_t passes = loop_ ? 2 : 1;
  for (double delay : combs) {
    size_t d = static_cast<size_t>(delay * kSampleRate);
    std::vector<float> line(d, 0.0f);
    size_t pos = 0;
    float low = 0;
    for (size_t p = 0; p < passes; ++p) {
      for (size_t i = 0; i < n; ++i) {
        float y = line[pos];
        // A low-pass inside the loop makes high tones fade sooner than low ones. Its weights add
        // up to 1, so the lowest tones decay by `feedback` alone.
        low = low * 0.3f + y * 0.7f;
        line[pos] = data_[i] + low * static_cast<float>(feedback);
        pos = (pos + 1) % d;
        // On a loop, the first pass just fills the delay line and the second is recorded. The
        // quarter averages the four combs.
        if (p + 1 == passes) out[i] += y * 0.25f;
      }
    }
  }
  for (double delay : allpasses) {
    size_t d = static_cast<size_t>(delay * kSampleRate);
    std::vector<float> line(d, 0.0f);
    size_t pos = 0;
    std::vector<float> in = out;
    for (size_t p = 0; p < passes; ++p) {
      for (size_t i = 0; i < n; ++i) {
        float buffered = line[pos];
        float y = -0.5f * in[i] + buffered;
        line[pos] = in[i] + 0.5f * buffered;
        pos = (pos + 1) % d;
        if (p + 1 == passes) out[i] = y;
      }
    }
  }
  // The dry sound gives way by half the wet amount: 0.18 leaves 0.91 dry plus 0.18 of the room.
  for (size_t i = 0; i < n; ++i)
    data_[i] = data_[i] * static_cast<float>(1 - wet * 0.5) + out[i] * static_cast<float>(wet);
}

void Track::RemoveDc() {
  const double a = std::exp(-2 * kPi * 20.0 / kSampleRate);
  double prevIn = 0, prevOut = 0;
  for (float& v : data_) {
    // A steady input has no difference from sample to sample, so its share of the output dies away
    // through `a`, set for a corner near 20 Hz. The raw input must be saved before `v` is
    // overwritten.
    double out = v - prevIn + a * prevOut;
    prevIn = v;
    prevOut = out;
    v = static_cast<float>(out);
  }
}

void Track::FadeEdges(double seconds) {
  // Capped at half the track so the two fades cannot overlap. The gain starts at 0, which makes
  // the very first and last samples exactly zero.
  size_t k = std::min(data_.size() / 2, static_cast<size_t>(seconds * kSampleRate));
  for (size_t i = 0; i < k; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(k);
    data_[i] *= g;
    data_[data_.size() - 1 - i] *= g;
  }
}

// Note 69 is 440 Hz and twelve steps double it, so 81 is 880 Hz and 60 about 261.6 Hz. Fractions
// of a note work too.
double Midi(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Takes cycles, not radians: 0.25 and 2.25 both read entry 1024, the crest. The table is built on
// the first call, and its 4097th entry closes the cycle so that entry 4095 has a neighbour to
// blend with.
double SineTable(double cycles) {
  static const std::array<float, 4097> table = [] {
    std::array<float, 4097> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(std::sin(2 * kPi * i / 4096.0));
    return t;
  }();
  double f = (cycles - std::floor(cycles)) * 4096.0;
  size_t i = static_cast<size_t>(f);
  double frac = f - i;
  return table[i] + (table[i + 1] - table[i]) * frac;
}

namespace {

int64_t Index(double t) {
  return static_cast<int64_t>(std::llround(t * kSampleRate));
}

// With attack 0.002, decay 0.07, hold 0.04, release 0.05 and length 0.12, the level at 0.112 s is
// e^-1, about 0.37. At 0.145 s the decay gives 0.23 and the release is half done, so the result is
// about 0.115. A length of 0 or less means the note is not cut.
double Level(const Env& e, double t, double length) {
  if (t < 0) return 0;
  double v = t < e.attack
                 ? t / e.attack
                 : (t < e.attack + e.hold ? 1.0 : std::exp(-(t - e.attack - e.hold) / e.decay));
  if (length > 0 && t > length) v *= std::max(0.0, 1 - (t - length) / e.release);
  return v;
}

// After seven decay constants the level is below a thousandth, so the loop can stop. A note cut
// earlier ends with its release. An Env with a decay of 1e9 therefore needs a positive length, or
// the count becomes enormous.
double Span(const Env& e, double length) {
  double natural = e.attack + e.hold + e.decay * 7;
  return length > 0 ? std::min(natural, length + e.release) : natural;
}

}  // namespace

void Bell(Track& tr, double t0, double freq, double amp, double decay, double ratio, double index) {
  const int64_t start = Index(t0), count = Index(decay * 7);
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double env = std::min(1.0, t / 0.002) * std::exp(-t / decay);
    // The modulation fades 2.5 times as fast as the loudness, so a bright strike mellows into a
    // plain tone. `index` is in radians, hence the division by 2 pi before it joins a phase in
    // cycles.
    double mod = index * std::exp(-t / (decay * 0.4)) * SineTable(freq * ratio * t);
    tr.Add(start + i, amp * env * SineTable(freq * t + mod / (2 * kPi)));
  }
}

void EPiano(Track& tr, double t0, double freq, double amp, double length) {
  const Env e{0.004, 0.9, 0.0, 0.25};
  const int64_t start = Index(t0), count = Index(Span(e, length));
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double env = Level(e, t, length);
    // The modulator runs at the note's own pitch, which keeps the overtones harmonic. Its depth
    // falls from 1.65 to 0.25, so the attack is bright and the sustain soft.
    double mod = (1.4 * std::exp(-t / 0.25) + 0.25) * SineTable(freq * t);
    double v =
        SineTable(freq * t + mod / (2 * kPi)) + 0.18 * SineTable(2 * freq * t) * std::exp(-t / 0.4);
    tr.Add(start + i, amp * env * v);
  }
}

void Pluck(Track& tr, double t0, double freq, double amp, double length, uint64_t seed,
           double damping) {
  // A loop of noise one period long sets the pitch. At least two cells are needed, because the
  // averaging below blends a cell with a different neighbour.
  size_t period = std::max<size_t>(2, static_cast<size_t>(kSampleRate / freq));
  std::vector<double> line(period);
  Rng rng(seed);
  double prev = 0;
  for (double& v : line) {
    // Softened excitation makes a rounder, nylon-like pluck.
    prev = prev * 0.5 + rng.Uniform(-1, 1) * 0.5;
    v = prev;
  }
  const int64_t start = Index(t0), count = Index(length + 0.05);
  size_t pos = 0;
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double fade = t > length ? std::max(0.0, 1 - (t - length) / 0.05) : 1.0;
    size_t next = (pos + 1) % period;
    double v = line[pos];
    // Averaging with the next cell, still unchanged from the previous trip, wears away high tones
    // faster than low ones, and `damping` shortens the whole ring.
    line[pos] = (line[pos] + line[next]) * 0.5 * damping;
    pos = next;
    tr.Add(start + i, amp * fade * v * std::min(1.0, t / 0.002));
  }
}

void Pad(Track& tr, double t0, double freq, double amp, double length) {
  const Env e{0.35, 1e9, 0.0, 0.6};
  const int64_t start = Index(t0), count = Index(length + e.release);
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double env = Level(e, t, length);
    double v = 0;
    // Two copies 0.3% below and above the note beat slowly against each other: at 220 Hz they lie
    // 1.32 Hz apart. The last factor adds a four-second swell between 0.7 and 1.0.
    for (double detune : {0.997, 1.003}) {
      double f = freq * detune;
      v += SineTable(f * t) + 0.35 * SineTable(2 * f * t) + 0.12 * SineTable(3 * f * t) +
           0.05 * SineTable(4 * f * t);
    }
    tr.Add(start + i, amp * env * v * (0.85 + 0.15 * SineTable(0.25 * t)));
  }
}

void Sweep(Track& tr, double t0, double f0, double f1, double length, double amp, Env env,
           int harmonics, bool oddOnly) {
  const int64_t start = Index(t0), count = Index(Span(env, length));
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double k = std::clamp(t / std::max(1e-6, length), 0.0, 1.0);
    // Glides by equal ratios, as the ear hears pitch: 320 to 980 Hz passes 560 Hz halfway. Both
    // ends must be above zero. `k` stays at 1 during the release, which holds the final pitch.
    double f = f0 * std::pow(f1 / f0, k);
    // Phase is summed step by step because the frequency changes; frequency times time would bend
    // the pitch wrongly.
    phase += f / kSampleRate;
    double v = 0;
    // `harmonics` counts partials, not the highest one: 5 with `oddOnly` gives 1, 3, 5, 7 and 9.
    for (int h = 1, n = 0; n < harmonics; h += oddOnly ? 2 : 1, ++n) v += SineTable(phase * h) / h;
    tr.Add(start + i, amp * Level(env, t, length) * v);
  }
}

void Brass(Track& tr, double t0, double freq, double amp, double length) {
  const Env e{0.04, 1e9, 0.0, 0.12};
  const int64_t start = Index(t0), count = Index(length + e.release);
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double env = Level(e, t, length) * (1 - 0.25 * std::exp(-t / 0.08));
    double vib = 1 + 0.006 * SineTable(5.5 * t) * std::min(1.0, t / 0.3);
    // Brightness follows loudness, as a real horn's does.
    double bright = 0.35 + 0.65 * std::min(1.0, t / 0.06);
    double v = 0;
    // At the onset the third harmonic has a weight of 0.35 squared over 3, about 0.04, and after
    // 60 ms a full 1/3.
    for (int h = 1; h <= 8; ++h) v += SineTable(freq * vib * h * t) * std::pow(bright, h - 1) / h;
    tr.Add(start + i, amp * env * v);
  }
}

void NoiseBurst(Track& tr, double t0, double length, double amp, Env env, double lowpassHz,
                double highpassHz, uint64_t seed) {
  Rng rng(seed);
  const double a = std::exp(-2 * kPi * lowpassHz / kSampleRate);
  const double b = std::exp(-2 * kPi * highpassHz / kSampleRate);
  double low = 0, slow = 0;
  const int64_t start = Index(t0), count = Index(Span(env, length));
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    low = low * a + rng.Uniform(-1, 1) * (1 - a);
    // `slow` follows what lies below highpassHz, so subtracting it from `low` leaves the band
    // between the two corners.
    slow = slow * b + low * (1 - b);
    tr.Add(start + i, amp * Level(env, t, length) * (low - slow) * 2.5);
  }
}

void Click(Track& tr, double t0, double freq, double q, double amp, double decay, uint64_t seed) {
  // A two-pole resonator struck by a few samples of noise: a hard little object.
  Rng rng(seed);
  // A higher `q` brings r closer to 1 and the ring lasts longer: 950 Hz with q 18 fades with a
  // time constant of about 6 ms. `decay` merely sets the straight fade to zero over seven times
  // its length.
  double w = 2 * kPi * freq / kSampleRate, r = std::exp(-w / (2 * q));
  double c1 = 2 * r * std::cos(w), c2 = -r * r;
  double y1 = 0, y2 = 0;
  const int64_t start = Index(t0), count = Index(decay * 7);
  for (int64_t i = 0; i < count; ++i) {
    double x = i < 40 ? rng.Uniform(-1, 1) * (1 - i / 40.0) : 0;
    double y = x + c1 * y1 + c2 * y2;
    y2 = y1;
    y1 = y;
    double t = static_cast<double>(i) / kSampleRate;
    tr.Add(start + i, amp * y * (1 - std::min(1.0, t / (decay * 7))) * 0.15);
  }
}

void Kick(Track& tr, double t0, double amp) {
  const int64_t start = Index(t0), count = Index(0.3);
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // The pitch drops from 135 Hz towards 45 Hz, passing about 78 Hz at 30 ms, and that fall is
    // what sounds like a thump.
    double f = 45 + 90 * std::exp(-t / 0.03);
    phase += f / kSampleRate;
    tr.Add(start + i, amp * std::exp(-t / 0.09) * SineTable(phase));
  }
}

}  // namespace assetgen
