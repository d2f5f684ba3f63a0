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

/// The contiguous matches [from, from + count) of one worker.
struct MatchRange {
  std::int64_t from = 0;
  std::int64_t count = 0;
};

/// The matches of each worker of the run, in worker order; together they cover the run.
std::vector<MatchRange> WorkerRanges(const RunConfig& config);

/// What a run is told as it goes.
struct RunListener {
  /// Each record as it comes back: in match order within a worker, workers interleaved.
  std::function<void(const MatchRecord&)> record;
  /// The number of records back so far.
  std::function<void(std::int64_t)> progress;
  /// One line about a worker that failed (died, exited early, fell silent), as it is found.
  std::function<void(const std::string&)> failure;
};

/// Plays every match of the run. With one job the matches run in this process; with more, each
/// job is a process of `executable` started with the hidden worker options (the game's fields
/// are per process), and its records come back as JSON lines on a pipe. A worker that sends
/// nothing for `config.workerSilenceSeconds` is killed and counts as failed; the others play
/// on. Returns the number of failed workers; the records of every match that ended have been
/// handed on all the same. Throws std::runtime_error when no worker can be started.
int RunMatches(const RunConfig& config, const std::string& executable, const RunListener& listener);

}  // namespace brisquel::sim
