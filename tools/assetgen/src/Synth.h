#pragma once

#include <cstdint>
#include <vector>

#include "Wav.h"

namespace assetgen {

// A mono mix being built; a looping track wraps note tails round to its start.
class Track {
 public:
  Track(double seconds, bool loop);
  void Add(int64_t index, double value);
  size_t Size() const { return data_.size(); }
  double Seconds() const { return static_cast<double>(data_.size()) / kSampleRate; }
  bool Loop() const { return loop_; }
  std::vector<float>& Data() { return data_; }
  // Scales the mix so its loudest sample is `peak`.
  void Normalize(double peak);
  // A small room (Schroeder reverb); on a looping track it is computed round the loop.
  void Reverb(double wet, double roomSeconds);
  // A gentle high-pass that takes away any offset from zero.
  void RemoveDc();
  // Short fades at both ends so a one-shot starts and stops without a click.
  void FadeEdges(double seconds);

 private:
  std::vector<float> data_;
  bool loop_;
};

double Midi(double note);
double SineTable(double cycles);

struct Env {
  double attack = 0.005;
  double decay = 0.3;     // exponential time constant after the attack
  double hold = 0.0;      // full level kept this long before decaying
  double release = 0.05;  // fade after `length`, when the note is cut
};

// Voices; t0 and lengths in seconds, amplitudes linear.
void Bell(Track& tr, double t0, double freq, double amp, double decay, double ratio = 3.5,
          double index = 2.0);
void EPiano(Track& tr, double t0, double freq, double amp, double length);
void Pluck(Track& tr, double t0, double freq, double amp, double length, uint64_t seed,
           double damping = 0.996);
void Pad(Track& tr, double t0, double freq, double amp, double length);
void Sweep(Track& tr, double t0, double f0, double f1, double length, double amp, Env env,
           int harmonics = 1, bool oddOnly = false);
void Brass(Track& tr, double t0, double freq, double amp, double length);
void NoiseBurst(Track& tr, double t0, double length, double amp, Env env, double lowpassHz,
                double highpassHz, uint64_t seed);
void Click(Track& tr, double t0, double freq, double q, double amp, double decay, uint64_t seed);
void Kick(Track& tr, double t0, double amp);

}  // namespace assetgen

namespace assetgen {

// The looping background track: 16 bars at 96 beats a minute, 40 s exactly.
std::vector<float> Music();

}  // namespace assetgen
