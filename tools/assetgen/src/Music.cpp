// The background music: a gentle loop in C major, rendered round the loop so it repeats
// without a seam.
#include <array>
#include <vector>

#include "Synth.h"

namespace assetgen {

namespace {

// Tables of chords and melody, one entry per bar, are turned into sound by Music, which adds pad,
// bass, arpeggio, tune, hiss and kick to a single track bar by bar. At 96 beats a minute a beat
// lasts 0.625 s and a bar 2.5 s, so the 16 bars make a loop of 40 s. Reverb and normalizing come
// last because they work on the finished mix.
constexpr double kBeat = 60.0 / 96.0;
constexpr double kBar = kBeat * 4;
constexpr int kBars = 16;

// All pitches are MIDI note numbers, so adding 12 raises a note by an octave and 7 by a fifth.
struct Chord {
  int root;  // MIDI note of the root in the bass octave
  std::array<int, 3> tones;
};

struct Note {
  int pitch;  // 0 is a rest
  double beats;
};

const std::array<Chord, kBars>& Chords() {
  static const std::array<Chord, kBars> chords = {{
      {36, {60, 64, 67}},
      {45, {57, 60, 64}},
      {41, {57, 60, 65}},
      {43, {59, 62, 67}},
      {36, {60, 64, 67}},
      {45, {57, 60, 64}},
      {41, {57, 60, 65}},
      {43, {59, 62, 67}},
      {41, {57, 60, 65}},
      {43, {59, 62, 67}},
      {40, {59, 64, 67}},
      {45, {57, 60, 64}},
      {38, {57, 62, 65}},
      {43, {59, 62, 67}},
      {36, {60, 64, 67}},
      {43, {59, 62, 67}},
  }};
  return chords;
}

// The beats of each bar add up to 4, rests included, and there must be one row for each of the
// kBars bars, since Music indexes the rows by bar number.
const std::vector<std::vector<Note>>& Melody() {
  static const std::vector<std::vector<Note>> bars = {
      {{76, 1}, {79, 1}, {84, 1.5}, {83, 0.5}},
      {{81, 1.5}, {79, 0.5}, {76, 2}},
      {{77, 1}, {81, 1}, {84, 1}, {81, 1}},
      {{79, 3}, {0, 1}},
      {{76, 0.5}, {77, 0.5}, {79, 1}, {84, 1}, {88, 1}},
      {{86, 1}, {84, 1}, {81, 2}},
      {{81, 1}, {84, 1}, {89, 1.5}, {88, 0.5}},
      {{86, 2}, {83, 1}, {79, 1}},
      {{84, 1}, {81, 1}, {77, 2}},
      {{86, 1}, {83, 1}, {79, 2}},
      {{88, 1.5}, {86, 0.5}, {83, 2}},
      {{84, 1}, {88, 1}, {81, 2}},
      {{77, 1}, {81, 1}, {86, 1}, {84, 1}},
      {{83, 1}, {86, 1}, {91, 2}},
      {{88, 1}, {86, 0.5}, {84, 0.5}, {79, 2}},
      {{0, 1}, {79, 1}, {83, 1}, {86, 1}},
  };
  return bars;
}

}  // namespace

std::vector<float> Music() {
  Track t(kBar * kBars, true);
  // Each plucked note and noise burst takes the next seed, so no two share their noise, yet every
  // run gives the same music. Adding a note shifts the seeds of those after it.
  uint64_t seed = 1;
  for (int bar = 0; bar < kBars; ++bar) {
    const double t0 = bar * kBar;
    const Chord& chord = Chords()[bar];
    for (int tone : chord.tones) Pad(t, t0, Midi(tone), 0.035, kBar - 0.05);
    // The bass plays the root on the first beat, the fifth above on the third, and the octave half
    // a beat before the bar ends.
    Pluck(t, t0, Midi(chord.root), 0.32, kBeat * 1.8, seed++, 0.998);
    Pluck(t, t0 + kBeat * 2, Midi(chord.root + 7), 0.22, kBeat * 1.4, seed++, 0.998);
    Pluck(t, t0 + kBeat * 3.5, Midi(chord.root + 12), 0.16, kBeat * 0.45, seed++, 0.997);
    // The arpeggio comes in with the second half and stays soft.
    const std::array<int, 8> pattern = {0, 1, 2, 1, 0, 2, 1, 2};
    double arpLevel = bar < 8 ? 0.05 : 0.08;
    for (int i = 0; i < 8; ++i) {
      // The pattern picks one of the three chord tones and raises it an octave, one every half
      // beat, or 0.3125 s.
      int tone = chord.tones[pattern[i]] + 12;
      Pluck(t, t0 + i * kBeat / 2, Midi(tone), arpLevel, kBeat * 0.6, seed++, 0.994);
    }
    double beat = 0;
    for (const Note& n : Melody()[bar]) {
      // A rest sounds nothing but still moves the beat on. Notes are held for 0.9 of their length,
      // which leaves a small gap before the next.
      if (n.pitch > 0) EPiano(t, t0 + beat * kBeat, Midi(n.pitch), 0.11, n.beats * kBeat * 0.9);
      beat += n.beats;
    }
    for (int i = 0; i < 8; ++i) {
      // The odd steps fall between the beats and are about twice as loud, giving a light off-beat
      // tick.
      double level = i % 2 ? 0.025 : 0.012;
      NoiseBurst(t, t0 + i * kBeat / 2, 0.02, level, {0.002, 0.02, 0, 0.02}, 12000, 6000, seed++);
    }
    Kick(t, t0, 0.2);
    Kick(t, t0 + kBeat * 2, 0.14);
  }
  t.Reverb(0.3, 1.2);
  // Normalizing follows the reverb because the reverb changes the level.
  t.Normalize(0.7);
  return t.Data();
}

}  // namespace assetgen
