#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brisquel {

/// The latest analytics events of a run, for tests and scripts: a ring of fixed size, so that a
/// long run keeps its memory flat, and a running count of every event, so that a reader can ask
/// for what came after its last look.
class AnalyticsRecord {
 public:
  static constexpr std::size_t kCapacity = 4096;

  AnalyticsRecord() : AnalyticsRecord(kCapacity) {}
  explicit AnalyticsRecord(std::size_t capacity);

  void Add(std::string name);
  /// Every event added since the last Clear, held or not.
  std::uint64_t Count() const { return total; }
  /// The held events numbered `count` and later (0 is the first since Clear), oldest first; the
  /// ones the ring has dropped are left out.
  std::vector<std::string> Since(std::uint64_t count) const;
  void Clear();

 private:
  std::size_t capacity;
  std::vector<std::string> ring;
  std::uint64_t total = 0;
};

}  // namespace brisquel
