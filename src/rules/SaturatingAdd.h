#pragma once

#include <climits>

namespace brisquel {

/// `value` + `amount`, held at the int limits instead of overflowing. The coin balance and the
/// lifetime statistics only ever grow, and a stored value may already sit at the limit.
constexpr int SaturatingAdd(int value, int amount) {
  long long sum = static_cast<long long>(value) + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace brisquel
