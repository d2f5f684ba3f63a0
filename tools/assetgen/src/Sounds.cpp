// The eleven sound effects and the music, synthesized from envelopes, FM, plucks and noise.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Draw.h"
#include "Synth.h"

namespace assetgen {

namespace {

// Order matters here: the offset goes first so it does not skew the peak, the fade follows the
// reverb so a tail cut off at the end of the track still lands on zero, and the scaling comes last
// so `peak` is the level the clip really has. A `reverb` of 0 skips the room. The samples are
// copied out, so the local Track may die.
std::vector<float> Finish(Track& t, double peak = 0.85, double reverb = 0.18) {
  t.RemoveDc();
  if (reverb > 0) t.Reverb(reverb, 0.5);
  t.FadeEdges(0.004);
  t.Normalize(peak);
  return t.Data();
}

// The Env braces in these clips read attack, decay, hold, release, so the sweep's 0.025 is its
// decay and the 0 its hold. The differing seeds keep the two clicks and the noise from sharing one
// random sequence.
std::vector<float> BoardHit() {
  Track t(0.16, false);
  Click(t, 0.0, 950, 18, 1.0, 0.012, 1);
  Click(t, 0.0, 2100, 25, 0.5, 0.006, 2);
  Sweep(t, 0.0, 260, 190, 0.06, 0.5, {0.001, 0.025, 0, 0.02});
  NoiseBurst(t, 0.0, 0.01, 0.3, {0.0005, 0.004, 0, 0.01}, 6000, 1500, 3);
  return Finish(t, 0.8, 0.1);
}

// The step grows by 9% of the elapsed time, so gaps of about 0.02 to 0.03 s at the start become
// 0.054 to 0.066 s at 0.4 s. That gives 11 to 15 knocks, few enough that the seeds from 10 and
// from 50 do not overlap. The loudness factor is still above 0.35 when the loop ends.
std::vector<float> DiceRolling() {
  Track t(0.55, false);
  Rng rng(7);
  double time = 0.005;
  int k = 0;
  while (time < 0.5) {
    double loud = 1.0 - time * 1.3;
    Click(t, time, rng.Uniform(1500, 4200), rng.Uniform(12, 30), loud * rng.Uniform(0.5, 1.0),
          0.008, 10 + k);
    Click(t, time, rng.Uniform(500, 900), 8, loud * 0.4, 0.01, 50 + k);
    // The dice slow down, so the knocks spread out.
    time += rng.Uniform(0.018, 0.03) + time * 0.09;
    ++k;
  }
  // A decay of 1e9 keeps the rumble at full level until its length of 0.45 s, after which the 0.08
  // s release ends it at 0.53 s, inside the 0.55 s track.
  NoiseBurst(t, 0.0, 0.45, 0.12, {0.02, 1e9, 0, 0.08}, 900, 150, 99);
  return Finish(t, 0.8, 0.12);
}

// The fifth bell at 0.28 s takes the next 0.07 s slot after the four of the arpeggio. A decay of
// 0.35 rings for 2.45 s, so the track's end cuts the bells and the closing fade in Finish hides
// the cut.
std::vector<float> PinAtFinish() {
  Track t(0.9, false);
  const double notes[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) Bell(t, i * 0.07, Midi(notes[i]), 0.5, 0.35, 3.5, 1.2);
  Bell(t, 0.28, Midi(103), 0.15, 0.25, 2.0, 0.5);
  return Finish(t);
}

std::vector<float> GameFinished() {
  Track t(2.2, false);
  const double run[] = {67, 72, 76};
  for (int i = 0; i < 3; ++i) Brass(t, i * 0.14, Midi(run[i]), 0.3, 0.11);
  Brass(t, 0.42, Midi(79), 0.32, 0.3);
  Brass(t, 0.75, Midi(76), 0.26, 0.1);
  for (double n : {72.0, 76.0, 79.0, 84.0}) Brass(t, 0.88, Midi(n), 0.2, 1.0);
  Brass(t, 0.88, Midi(48), 0.25, 1.0);
  NoiseBurst(t, 0.86, 1.0, 0.12, {0.003, 0.3, 0, 0.3}, 12000, 4500, 5);
  // Eight soft kicks 20 ms apart, from 0.70 to 0.84 s, form a roll into the strong one that lands
  // with the chord at 0.88 s. The chord is over at 2.0 s, which leaves 0.2 s for the reverb.
  for (int i = 0; i < 8; ++i) Kick(t, 0.70 + i * 0.02, 0.12);
  Kick(t, 0.88, 0.6);
  for (int i = 0; i < 6; ++i) Bell(t, 1.0 + i * 0.09, Midi(96 + (i % 3) * 4), 0.12, 0.3, 3.5, 1.0);
  return Finish(t, 0.85, 0.25);
}

std::vector<float> PinAtStart() {
  Track t(0.4, false);
  Sweep(t, 0.0, 320, 980, 0.12, 0.6, {0.002, 0.07, 0.04, 0.05}, 3);
  Pluck(t, 0.1, Midi(79), 0.5, 0.28, 4);
  NoiseBurst(t, 0.0, 0.1, 0.15, {0.03, 0.05, 0, 0.05}, 5000, 1200, 6);
  return Finish(t);
}

std::vector<float> PinEat() {
  Track t(0.5, false);
  // Odd harmonics give the falling tone a hollow, square-like colour.
  Sweep(t, 0.0, 720, 130, 0.32, 0.6, {0.002, 1e9, 0.0, 0.08}, 5, true);
  Kick(t, 0.0, 0.8);
  NoiseBurst(t, 0.0, 0.08, 0.5, {0.001, 0.03, 0, 0.05}, 3000, 200, 8);
  Click(t, 0.0, 380, 6, 1.0, 0.02, 9);
  return Finish(t);
}

std::vector<float> PlayerFinished() {
  Track t(1.2, false);
  const double notes[] = {76, 79, 84};
  for (int i = 0; i < 3; ++i) EPiano(t, i * 0.12, Midi(notes[i]), 0.35, 0.12);
  for (double n : {72.0, 76.0, 79.0, 84.0}) EPiano(t, 0.38, Midi(n), 0.22, 0.55);
  Bell(t, 0.38, Midi(96), 0.12, 0.4, 3.5, 1.0);
  return Finish(t, 0.85, 0.22);
}

std::vector<float> PurchaseCoins() {
  Track t(0.75, false);
  // The ratio of 1.41 puts the partials off the harmonic series, so this short bell clangs like
  // metal before the two pitched ones.
  Bell(t, 0.0, 2400, 0.45, 0.05, 1.41, 3.0);
  Click(t, 0.0, 5200, 40, 0.4, 0.01, 11);
  Bell(t, 0.06, Midi(95), 0.5, 0.3, 3.5, 1.5);
  Bell(t, 0.14, Midi(100), 0.55, 0.45, 3.5, 1.5);
  for (int i = 0; i < 5; ++i) Bell(t, 0.2 + i * 0.05, Midi(103 + (i % 2) * 4), 0.1, 0.12, 2.0, 0.6);
  return Finish(t);
}

std::vector<float> RollSix() {
  Track t(0.85, false);
  const double notes[] = {72, 74, 76, 79, 81, 84};
  for (int i = 0; i < 6; ++i) Bell(t, i * 0.055, Midi(notes[i]), 0.4, 0.25, 3.5, 1.4);
  Bell(t, 0.33, Midi(91), 0.35, 0.4, 3.5, 1.2);
  Sweep(t, 0.0, 500, 2500, 0.33, 0.07, {0.05, 1e9, 0, 0.05}, 2);
  return Finish(t);
}

std::vector<float> AvatarSelected() {
  Track t(0.18, false);
  Sweep(t, 0.0, 520, 880, 0.05, 0.8, {0.002, 0.04, 0.01, 0.03}, 2);
  Click(t, 0.0, 1800, 20, 0.3, 0.005, 12);
  return Finish(t, 0.75, 0.1);
}

// Two drooping tones, a semitone and then a whole tone down. The peak of 0.55 leaves this clip
// quieter than the others, which use 0.75 to 0.85.
std::vector<float> NoMove() {
  Track t(0.6, false);
  Sweep(t, 0.0, Midi(64), Midi(63), 0.18, 0.5, {0.01, 0.12, 0.04, 0.05}, 3, true);
  Sweep(t, 0.22, Midi(60), Midi(58), 0.3, 0.5, {0.01, 0.18, 0.05, 0.08}, 3, true);
  return Finish(t, 0.55);
}

}  // namespace

// One table supplies both the declared outputs and the files written, so a clip added there
// appears in both. The lambda copies the table because the local one is gone by the time the job
// runs.
void AddSounds(std::vector<Job>& jobs) {
  const std::vector<std::pair<std::string, std::function<std::vector<float>()>>> clips = {
      {"boardHit", BoardHit},
      {"diceRolling", DiceRolling},
      {"pinAtFinish", PinAtFinish},
      {"gameFinished", GameFinished},
      {"pinAtStart", PinAtStart},
      {"pinEat", PinEat},
      {"playerFinished", PlayerFinished},
      {"purchaseCoins", PurchaseCoins},
      {"rollSix", RollSix},
      {"avatarSelected", AvatarSelected},
      {"noMove", NoMove}};
  Job effects{"Sounds", {}, true, nullptr};
  for (const auto& c : clips) effects.outputs.push_back("Sounds/" + c.first);
  effects.run = [clips](const Output& out) {
    for (const auto& c : clips) out.Sound("Sounds/" + c.first, c.second());
  };
  jobs.push_back(std::move(effects));
  jobs.push_back({"Sounds", {"Sounds/music"}, true, [](const Output& out) {
                    out.Sound("Sounds/music", Music());
                  }});
}

}  // namespace assetgen
