#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/MatchRunner.h"
#include "sim/Report.h"

namespace brisquel::sim {

/// The seed of match `index` of a run: any match can be played again on its own with
/// `--seed SEED --matches 1`.
inline std::uint64_t MatchSeed(std::uint64_t runSeed, std::int64_t index) {
  return runSeed + static_cast<std::uint64_t>(index);
}

/// The command-line options that make a worker play the same matches as this configuration.
std::vector<std::string> WorkerArguments(const RunConfig& config, std::int64_t from,
                                         std::int64_t count);

/// Plays matches [from, from + count) in this process, handing each record to `sink` as it ends.
void PlayRange(const RunConfig& config, std::int64_t from, std::int64_t count,
               const std::function<void(const MatchRecord&)>& sink);

/// Plays every match of the run and returns the records in match order. With one job the
/// matches run in this process; with more, each job is a process of `executable` started with
/// the hidden worker options (the game's fields are per process), and its records come back
/// as JSON lines on a pipe. `progress` hears the number of finished matches. Throws
/// std::runtime_error when a worker fails.
std::vector<MatchRecord> RunMatches(const RunConfig& config, const std::string& executable,
                                    const std::function<void(std::int64_t)>& progress);

}  // namespace brisquel::sim
