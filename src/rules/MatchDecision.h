#pragma once

#include <functional>

namespace brisquel {

/// A choice a person made in a match, reported by the rules when it takes effect: a tap on a
/// seat's die that throws it, or a tap on a marked pin that moves it. The automatic choices of
/// the CPU and of the automatic-move option are not decisions.
struct MatchDecision {
  enum class Kind { Die, Pin };
  Kind kind = Kind::Die;
  /// The seat, 1 to 4.
  int seat = 1;
  /// The pin's index in its seat, 0 to 3; -1 for the die.
  int pin = -1;
};

/// Hears each decision as it takes effect, before its consequences run.
using MatchDecisionObserver = std::function<void(const MatchDecision&)>;

}  // namespace brisquel
