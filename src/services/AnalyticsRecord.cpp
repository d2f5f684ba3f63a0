/*
 * Keeps event names in a ring where an event's slot is its running number modulo the capacity, so
 * Add overwrites the oldest name and Since finds a held one without searching.
 */
#include "services/AnalyticsRecord.h"

#include <algorithm>
#include <stdexcept>

namespace brisquel {

AnalyticsRecord::AnalyticsRecord(std::size_t size) : capacity(size) {
  if (capacity == 0) throw std::logic_error("Invalid AnalyticsRecord capacity");
}

void AnalyticsRecord::Add(std::string name) {
  if (ring.size() < capacity) {
    ring.push_back(std::move(name));
  } else {
    ring[static_cast<std::size_t>(total % capacity)] = std::move(name);
  }
  ++total;
}

std::vector<std::string> AnalyticsRecord::Since(std::uint64_t count) const {
  // With capacity 4 and 6 events added this is 2, so Since(0) copies numbers 2 to 5 from slots 2,
  // 3, 0 and 1.
  const std::uint64_t oldestHeld = total - ring.size();
  std::vector<std::string> out;
  for (std::uint64_t n = std::max(count, oldestHeld); n < total; ++n) {
    out.push_back(ring[static_cast<std::size_t>(n % capacity)]);
  }
  return out;
}

void AnalyticsRecord::Clear() {
  ring.clear();
  total = 0;
}

}  // namespace brisquel
