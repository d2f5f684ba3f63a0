#include "sim/SimulateCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/prefs/DataDir.h"
#include "sim/Report.h"
#include "sim/Workers.h"

namespace brisquel {

namespace {

struct Options {
  sim::RunConfig run;
  std::string first = "seat1";
  bool json = false;
  bool noTimeJump = false;
  std::int64_t stuckAfter = 4 * 3600;
  std::int64_t workerSilence = 600;
  std::string records;
  std::string workerRange;
};

// More matches than this would hold gigabytes of records; more workers than this, a fork bomb.
constexpr std::int64_t kMaxMatches = 10'000'000;
constexpr int kMaxJobs = 1024;

// A bad option value: the usage error of simulate, with exit code 2 and the option named.
class UsageError : public CLI::ParseError {
 public:
  explicit UsageError(const std::string& message)
      : CLI::ParseError("UsageError", message, kExitCode) {}
  static constexpr int kExitCode = 2;
};

// Accepts a plain decimal whole number from `lo` to `hi` and passes it on in canonical form, so
// that "010" or "0x10" cannot be read as octal or hexadecimal afterwards.
template <typename T>
CLI::Validator WholeNumber(const std::string& option, T lo, T hi) {
  std::string range = std::to_string(lo) + " to " + std::to_string(hi);
  bool whole = lo == std::numeric_limits<T>::min() && hi == std::numeric_limits<T>::max();
  std::string shown = whole ? "" : "[" + std::to_string(lo) + ".." + std::to_string(hi) + "]";
  return CLI::Validator(
      [option, lo, hi, range](std::string& value) -> std::string {
        T parsed{};
        const char* end = value.data() + value.size();
        auto [stop, error] = std::from_chars(value.data(), end, parsed);
        if (value.empty() || error != std::errc() || stop != end || parsed < lo || parsed > hi) {
          throw UsageError(option + ": '" + value + "' is not a whole number from " + range);
        }
        value = std::to_string(parsed);
        return {};
      },
      shown);
}

CLI::Validator OneOf(const std::string& option, std::vector<std::string> allowed) {
  std::string list, shown;
  for (std::size_t i = 0; i < allowed.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == allowed.size() ? " or " : ", ") + allowed[i];
    shown += (i == 0 ? "{" : ",") + allowed[i];
  }
  shown += "}";
  return CLI::Validator(
      [option, allowed, list](std::string& value) -> std::string {
        if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
          throw UsageError(option + ": '" + value + "' is not " + list);
        return {};
      },
      shown);
}

CLI::Validator NonEmpty(const std::string& option, const std::string& what) {
  return CLI::Validator(
      [option, what](std::string& value) -> std::string {
        if (value.empty()) throw UsageError(option + ": needs " + what + ", got an empty value");
        return {};
      },
      "");
}

// The line that says why an output failed, with the system's reason when it gave one.
std::string Failure(const std::string& what) {
  int error = errno;
  return "brisquel simulate: " + what +
         (error != 0 ? std::string(": ") + std::strerror(error) : "");
}

// A bar on stderr, redrawn when the count moves on by a percent.
class Progress {
 public:
  explicit Progress(std::int64_t total) : total(total), shown(isatty(STDERR_FILENO) == 1) {}
  ~Progress() {
    if (shown && drawn) std::fputs("\n", stderr);
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  /// A line of its own, below the bar when one is drawn.
  void Say(const std::string& line) {
    if (shown && drawn) std::fputs("\n", stderr);
    drawn = false;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }

  void Update(std::int64_t done) {
    if (!shown || total <= 0) return;
    int percent = static_cast<int>(100 * done / total);
    if (drawn && percent == lastPercent) return;
    lastPercent = percent;
    drawn = true;
    constexpr int kWidth = 40;
    int fill = percent * kWidth / 100;
    std::fprintf(stderr, "\rsimulate [%s%s] %lld/%lld", std::string(fill, '#').c_str(),
                 std::string(kWidth - fill, ' ').c_str(), static_cast<long long>(done),
                 static_cast<long long>(total));
    std::fflush(stderr);
  }

 private:
  std::int64_t total;
  bool shown;
  bool drawn = false;
  int lastPercent = -1;
};

// FROM:COUNT, the matches of one worker: both whole numbers and within the largest run, so the
// last match index cannot overflow.
bool ParseWorkerRange(const std::string& value, std::int64_t& from, std::int64_t& count) {
  auto colon = value.find(':');
  if (colon == std::string::npos) return false;
  auto whole = [](const char* begin, const char* end, std::int64_t& out) {
    auto [stop, error] = std::from_chars(begin, end, out);
    return begin != end && error == std::errc() && stop == end;
  };
  const char* begin = value.data();
  const char* end = begin + value.size();
  return whole(begin, begin + colon, from) && whole(begin + colon + 1, end, count) && from >= 0 &&
         count >= 1 && from <= kMaxMatches - count;
}

CLI::Validator WorkerRange() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        std::int64_t from = 0, count = 0;
        if (!ParseWorkerRange(value, from, count)) {
          throw UsageError("--worker-range: '" + value + "' is not FROM:COUNT with FROM + COUNT " +
                           "at most " + std::to_string(kMaxMatches));
        }
        return {};
      },
      "");
}

int RunWorker(const Options& o) {
  std::int64_t from = 0, count = 0;
  if (!ParseWorkerRange(o.workerRange, from, count))
    throw std::runtime_error("bad worker range " + o.workerRange);
  sim::PlayRange(o.run, from, count, [](const sim::MatchRecord& r) {
    std::cout << r.ToWireJson().dump() << '\n' << std::flush;
    // A record the main process does not get would be missing from its report.
    if (!std::cout) throw std::runtime_error("a worker could not send its records");
  });
  return 0;
}

// Writes the records in match order while the workers send them back interleaved: the first
// worker's go straight to the file, each other's to a scratch file of its own beside it, which
// is appended in turn at the end. Nothing of the records is held in memory.
class RecordsWriter {
 public:
  RecordsWriter(std::string name, std::ofstream& file, std::vector<sim::MatchRange> ranges)
      : name(std::move(name)), file(file), ranges(std::move(ranges)) {
    spools.resize(this->ranges.size(), nullptr);
  }
  ~RecordsWriter() {
    for (std::FILE* f : spools)
      if (f) std::fclose(f);
  }
  RecordsWriter(const RecordsWriter&) = delete;
  RecordsWriter& operator=(const RecordsWriter&) = delete;

  void Add(const sim::MatchRecord& r) {
    if (!error.empty()) return;
    std::string line = r.ToJson().dump() + '\n';
    std::size_t j = RangeOf(r.match);
    if (j == 0) {
      file << line;
      if (!file) Fail("cannot write the records to " + name);
      return;
    }
    std::FILE* spool = Spool(j);
    if (spool && std::fwrite(line.data(), 1, line.size(), spool) != line.size())
      Fail("cannot write a scratch file of the records beside " + name);
  }

  // Empty when every record reached the file, else the line that says why not.
  std::string Finish() {
    for (std::FILE* spool : spools) {
      if (!error.empty()) break;
      if (!spool) continue;
      errno = 0;
      if (std::fflush(spool) != 0 || std::fseek(spool, 0, SEEK_SET) != 0) {
        Fail("cannot read back a scratch file of the records beside " + name);
        break;
      }
      char buf[65536];
      while (std::size_t n = std::fread(buf, 1, sizeof buf, spool))
        file.write(buf, static_cast<std::streamsize>(n));
      if (std::ferror(spool)) Fail("cannot read back a scratch file of the records beside " + name);
    }
    errno = 0;
    // Only closing tells whether the last buffered records reached the disk.
    file.close();
    if (error.empty() && file.fail()) Fail("cannot write the records to " + name);
    return error;
  }

 private:
  std::string name;
  std::ofstream& file;
  std::vector<sim::MatchRange> ranges;
  std::vector<std::FILE*> spools;
  std::string error;

  std::size_t RangeOf(std::int64_t match) const {
    auto after = std::upper_bound(
        ranges.begin(), ranges.end(), match,
        [](std::int64_t m, const sim::MatchRange& range) { return m < range.from; });
    return after == ranges.begin() ? 0 : static_cast<std::size_t>(after - ranges.begin()) - 1;
  }

  std::FILE* Spool(std::size_t j) {
    if (spools[j]) return spools[j];
    // Beside the records, on the disk that is to hold them anyway; gone as soon as it is closed.
    std::string path = name + ".part-XXXXXX";
    errno = 0;
    int fd = mkstemp(path.data());
    if (fd >= 0) {
      unlink(path.c_str());
      spools[j] = fdopen(fd, "w+b");
      if (!spools[j]) close(fd);
    }
    // A pipe or a device (/dev/stdout, /dev/fd/N) has no folder to hold one.
    if (!spools[j]) spools[j] = std::tmpfile();
    if (!spools[j]) Fail("cannot make a scratch file of the records beside " + name);
    return spools[j];
  }

  void Fail(const std::string& what) {
    if (error.empty()) error = Failure(what);
  }
};

int Run(Options o) {
  o.run.match.firstRandom = o.first == "random";
  o.run.match.timeJump = !o.noTimeJump;
  o.run.match.maxGameSeconds = static_cast<double>(o.stuckAfter);
  o.run.workerSilenceSeconds = static_cast<double>(o.workerSilence);
  if (!o.run.dataDir.empty()) {
    // Made if missing, as for the game; the workers are given the same absolute folder.
    o.run.dataDir = engine::ResolveDataDir(o.run.dataDir).string();
    engine::Application::persistentDataPath = o.run.dataDir;
  }
  if (!o.workerRange.empty()) return RunWorker(o);
  // The records file is opened first: a name that cannot be written fails before the matches.
  std::ofstream recordsFile;
  std::unique_ptr<RecordsWriter> writer;
  if (!o.records.empty()) {
    errno = 0;
    recordsFile.open(o.records, std::ios::binary | std::ios::trunc);
    if (!recordsFile) {
      std::cerr << Failure("cannot write the records to " + o.records) << '\n';
      return 1;
    }
    writer = std::make_unique<RecordsWriter>(o.records, recordsFile, sim::WorkerRanges(o.run));
  }
  auto started = std::chrono::steady_clock::now();
  sim::ReportTally tally(o.run);
  int failedWorkers = 0;
  {
    Progress bar(o.run.matches);
    sim::RunListener listener;
    listener.record = [&](const sim::MatchRecord& r) {
      tally.Add(r);
      if (writer) writer->Add(r);
    };
    listener.progress = [&bar](std::int64_t done) { bar.Update(done); };
    listener.failure = [&bar](const std::string& line) { bar.Say("brisquel simulate: " + line); };
    failedWorkers = sim::RunMatches(o.run, "/proc/self/exe", listener);
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  int code = 0;
  if (writer) {
    std::string error = writer->Finish();
    if (!error.empty()) {
      std::cerr << error << '\n';
      code = 1;
    }
  }
  sim::Report report = tally.Finish(wall);
  errno = 0;
  if (o.json)
    std::cout << report.ToJson().dump() << '\n';
  else
    report.PrintTable(std::cout);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << Failure("cannot write the report to the standard output") << '\n';
    code = 1;
  }
  if (report.stuck > 0) {
    std::cerr << "brisquel simulate: " << report.stuck << " match(es) still running after ";
    if (o.stuckAfter % 3600 == 0)
      std::cerr << o.stuckAfter / 3600 << " h";
    else
      std::cerr << o.stuckAfter << " s";
    std::cerr << " of game time\n";
    code = 1;
  }
  if (failedWorkers > 0) {
    std::cerr << "brisquel simulate: " << failedWorkers << " worker(s) failed; the report covers "
              << "the " << report.matches << " of " << o.run.matches << " matches that came back\n";
    code = 2;
  }
  return code;
}

}  // namespace

void AddSimulateCommand(CLI::App& cli) {
  auto options = std::make_shared<Options>();
  CLI::App* sub = cli.add_subcommand("simulate", "Play complete CPU-only matches headless");
  sim::RunConfig& run = options->run;
  using Int64 = std::int64_t;
  constexpr int kIntMin = std::numeric_limits<int>::min();
  constexpr int kIntMax = std::numeric_limits<int>::max();
  sub->add_option("--matches", run.matches, "Number of matches")
      ->transform(WholeNumber<Int64>("--matches", 1, kMaxMatches));
  sub->add_option("--seats", run.match.seats, "Seats in play: 2 (1 and 3), 3 (1 to 3) or 4")
      ->transform(WholeNumber("--seats", 2, 4));
  sub->add_option("--seed", run.seed, "Seed of the first match; match i plays seed + i")
      ->transform(
          WholeNumber<std::uint64_t>("--seed", 0, std::numeric_limits<std::uint64_t>::max()));
  sub->add_option("--rules", run.match.rules, "Rule set")->transform(WholeNumber("--rules", 1, 3));
  sub->add_option("--ai-control", run.match.aiControl, "AI_CONTROL, the strength rule's period")
      ->transform(WholeNumber("--ai-control", kIntMin, kIntMax));
  sub->add_option("--home-boost", run.match.homeBoost, "HOME_PLAYER_BOOST")
      ->transform(WholeNumber("--home-boost", kIntMin, kIntMax));
  sub->add_option("--dice1-blocked", run.match.dice1Blocked, "DICE_ONE_BLOCKED")
      ->transform(WholeNumber("--dice1-blocked", kIntMin, kIntMax));
  sub->add_flag("--flash", run.match.flash, "Flash speed from the first throw of each match");
  sub->add_option("--first", options->first, "The first die tapped: seat1 or random")
      ->check(OneOf("--first", {"seat1", "random"}));
  sub->add_option("--jobs", run.jobs, "Worker processes (at most one per match is used)")
      ->transform(WholeNumber("--jobs", 1, kMaxJobs));
  sub->add_option("--worker-silence", options->workerSilence,
                  "Seconds a worker may send nothing before it counts as hung")
      ->transform(WholeNumber<Int64>("--worker-silence", 1, 86400));
  sub->add_flag("--json", options->json, "The report as one JSON object");
  sub->add_option("--records", options->records, "Write one JSON line per match to FILE")
      ->check(NonEmpty("--records", "a file name"));
  sub->add_option("--data-dir", run.dataDir, "The game's data folder during the matches")
      ->check(NonEmpty("--data-dir", "a folder"));
  // Hidden: how a worker process is told its matches, a switch for checking the clock jump and
  // the game time after which a match counts as stuck (for tests of stuck runs).
  sub->add_option("--worker-range", options->workerRange)->check(WorkerRange())->group("");
  sub->add_flag("--no-time-jump", options->noTimeJump)->group("");
  sub->add_option("--stuck-after", options->stuckAfter)
      ->transform(WholeNumber<Int64>("--stuck-after", 1, Int64{1} << 40))
      ->group("");
  sub->callback([options, sub] {
    // `brisquel --data-dir DIR simulate` names the folder as well as `simulate --data-dir DIR`.
    const CLI::Option* outer = sub->get_parent()->get_option_no_throw("--data-dir");
    if (options->run.dataDir.empty() && outer && outer->count() > 0 && !outer->results().empty())
      options->run.dataDir = outer->results().back();
    int code = 0;
    try {
      code = Run(*options);
    } catch (const std::exception& e) {
      std::cerr << "brisquel simulate: " << e.what() << '\n';
      code = 2;
    }
    throw CLI::RuntimeError(code);
  });
}

}  // namespace brisquel
