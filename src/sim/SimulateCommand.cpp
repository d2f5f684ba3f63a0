#include "sim/SimulateCommand.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "sim/Report.h"
#include "sim/Workers.h"

namespace brisquel {

namespace {

struct Options {
  sim::RunConfig run;
  std::string first = "seat1";
  bool json = false;
  bool noTimeJump = false;
  std::string records;
  std::string workerRange;
};

// A bar on stderr, redrawn when the count moves on by a percent.
class Progress {
 public:
  explicit Progress(std::int64_t total) : total(total), shown(isatty(STDERR_FILENO) == 1) {}
  ~Progress() {
    if (shown && drawn) std::fputs("\n", stderr);
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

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

int RunWorker(const Options& o) {
  auto colon = o.workerRange.find(':');
  if (colon == std::string::npos) throw std::runtime_error("bad worker range " + o.workerRange);
  std::int64_t from = std::stoll(o.workerRange.substr(0, colon));
  std::int64_t count = std::stoll(o.workerRange.substr(colon + 1));
  sim::PlayRange(o.run, from, count, [](const sim::MatchRecord& r) {
    std::cout << r.ToJson().dump() << '\n' << std::flush;
  });
  return 0;
}

int Run(Options o) {
  o.run.match.firstRandom = o.first == "random";
  o.run.match.timeJump = !o.noTimeJump;
  if (!o.workerRange.empty()) return RunWorker(o);
  auto started = std::chrono::steady_clock::now();
  std::vector<sim::MatchRecord> records;
  {
    Progress bar(o.run.matches);
    records =
        sim::RunMatches(o.run, "/proc/self/exe", [&bar](std::int64_t done) { bar.Update(done); });
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!o.records.empty()) {
    std::ofstream file(o.records, std::ios::binary | std::ios::trunc);
    for (const sim::MatchRecord& r : records) file << r.ToJson().dump() << '\n';
    if (!file) throw std::runtime_error("cannot write the records to " + o.records);
  }
  sim::Report report = sim::Report::From(o.run, records, wall);
  if (o.json)
    std::cout << report.ToJson().dump() << '\n';
  else
    report.PrintTable(std::cout);
  if (report.stuck > 0) {
    std::cerr << "brisquel simulate: " << report.stuck << " match(es) still running after "
              << o.run.match.maxGameSeconds / 3600.0 << " h of game time\n";
    return 1;
  }
  return 0;
}

}  // namespace

void AddSimulateCommand(CLI::App& cli) {
  auto options = std::make_shared<Options>();
  CLI::App* sub = cli.add_subcommand("simulate", "Play complete CPU-only matches headless");
  sim::RunConfig& run = options->run;
  sub->add_option("--matches", run.matches, "Number of matches")->check(CLI::PositiveNumber);
  sub->add_option("--seats", run.match.seats, "Seats in play: 2 (1 and 3), 3 (1 to 3) or 4")
      ->check(CLI::IsMember({2, 3, 4}));
  sub->add_option("--seed", run.seed, "Seed of the first match; match i plays seed + i");
  sub->add_option("--rules", run.match.rules, "Rule set")->check(CLI::Range(1, 3));
  sub->add_option("--ai-control", run.match.aiControl, "AI_CONTROL, the strength rule's period");
  sub->add_option("--home-boost", run.match.homeBoost, "HOME_PLAYER_BOOST");
  sub->add_option("--dice1-blocked", run.match.dice1Blocked, "DICE_ONE_BLOCKED");
  sub->add_flag("--flash", run.match.flash, "Flash speed from the first throw of each match");
  sub->add_option("--first", options->first, "The first die tapped: seat1 or random")
      ->check(CLI::IsMember({"seat1", "random"}));
  sub->add_option("--jobs", run.jobs, "Worker processes")->check(CLI::PositiveNumber);
  sub->add_flag("--json", options->json, "The report as one JSON object");
  sub->add_option("--records", options->records, "Write one JSON line per match to FILE");
  // Hidden: how a worker process is told its matches, and a switch for checking the clock jump.
  sub->add_option("--worker-range", options->workerRange)->group("");
  sub->add_flag("--no-time-jump", options->noTimeJump)->group("");
  sub->callback([options] {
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
