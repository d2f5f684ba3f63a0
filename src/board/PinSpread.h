#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Canvas;
}

namespace brisquel {

class Pin;
class PinMotion;

/// Pins at rest on one field would cover each other exactly: their figures are drawn a little
/// apart, side by side for two and in a triangle or a square for more, so that each shows and
/// takes its own taps. Only the pins' rectangles move (by their pivots): their positions, which
/// the rules move and compare, stay on the field. A travelling pin is drawn on its path. One, on
/// the board. Pins come to rest only at the end of a travel, and all go to their yards at a match
/// start: it lays them out again then, and otherwise its frame costs a look at which pins travel.
/// While its canvas draws nothing (the match simulator) it does nothing.
class PinSpread : public engine::Component {
 public:
  /// How far apart the figures of pins on one field stand, as a share of a figure's size: more than
  /// a quarter, so that a tap on each one's centre reaches that one.
  static constexpr float kSpread = 0.3f;

  /// In the slots of PlayersManager.allPins.
  std::array<Pin*, 16> pins{};
  /// The board's runner of the pins' travel.
  PinMotion* motion = nullptr;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // A pin comes to rest only in frames that run anyway.
  PinSpread() { TellsNeedsFrames(false); }
  bool NeedsFrames() const override { return false; }

  /// Lays the figures out again now.
  void Spread();
  /// The offset of pin `index` of `count` pins on one field, in shares of the figure's size.
  static engine::Vec2 Offset(int index, int count);

  void TriggerGameStart() { dirty = true; }

 private:
  /// Which pins travel now, one bit per slot.
  std::uint32_t Travelling() const;

  std::uint32_t travelling = 0;
  bool dirty = true;
  const engine::Canvas* canvas = nullptr;
};

}  // namespace brisquel
