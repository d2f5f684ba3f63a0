/*
 * Tests how RunMatches deals with failing workers and how Report::From adds up records, without
 * the game binary. For the first, FakeWorker writes a shell script that prints lines made by
 * RecordFormat; RunMatches starts it as its worker program and hands records and failures to the
 * listener, which collects them for the checks. For the second, hand-made records go straight into
 * the report in two different orders.
 */
#include "sim/Workers.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace brisquel::sim {
namespace {

// A record as a worker sends it, as a printf format that takes the match index.
std::string RecordFormat() {
  MatchRecord r;
  r.seed = 7;
  r.gameSeconds = 120.5;
  r.turns = 30;
  r.moves = 20;
  r.throws = 40;
  r.seats = {{1, 1, 15, 10, 20, 3, 3, 1, 0}, {3, 2, 15, 10, 20, 4, 4, 0, 1}};
  nlohmann::json j = r.ToWireJson();
  // The index must come from the %s put in below, so the fixed one is taken out first.
  j.erase("match");
  // substr(1) drops the opening brace, so {"a":1} turns into {"match":%s,"a":1}. The result is
  // used as a printf format within single quotes, so the JSON must hold no percent sign, backslash
  // or single quote.
  return "{\"match\":%s," + j.dump().substr(1);
}

// A stand-in for the game binary as a worker: the first worker plays its range; any other
// sends its first record and then does `after`.
std::filesystem::path FakeWorker(const std::filesystem::path& dir, const std::string& after) {
  std::filesystem::path script = dir / "worker.sh";
  std::ofstream out(script);
  // The third argument is the range as start:count, so "2:2" gives from=2 and count=2. The loop
  // counts from 0 and therefore fits only the worker that starts at 0.
  out << "#!/bin/sh\n"
      << "from=${3%%:*}\ncount=${3#*:}\n"
      << "rec() { printf '" << RecordFormat() << "\\n' \"$1\"; }\n"
      << "if [ \"$from\" = 0 ]; then\n"
      << "  i=0; while [ $i -lt $count ]; do rec $i; i=$((i+1)); done; exit 0\n"
      << "fi\n"
      << "rec $from\n"
      << after << "\n";
  // The script must be completely written and closed before anything runs it.
  out.close();
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

// Takes the pid out of a failure line such as "worker 2 (pid 123, ...": stol stops at the comma. A
// line without a pid gives false, so the check fails.
bool ProcessGone(const std::string& line) {
  auto at = line.find("pid ");
  if (at == std::string::npos) return false;
  pid_t pid = static_cast<pid_t>(std::stol(line.substr(at + 4)));
  return kill(pid, 0) == -1 && errno == ESRCH;
}

TEST(WorkersTest, AWorkerThatFailsIsReportedAndTheOthersStillCount) {
  struct Case {
    const char* after;
    const char* said;
  };
  // Four matches over two workers give the second one matches 2 and 3; it sends 2 and then fails
  // in its own way. $$ is the script's own pid. The last case ends in the middle of a line, which
  // must not count as a match.
  const Case cases[] = {
      {"kill -STOP $$", "sent nothing for 1 s after 1 of 2 matches; it was killed"},
      {"kill -KILL $$", "was killed by signal 9"},
      {"exit 3", "exited with code 3 after 1 of 2 matches"},
      {"exit 0", "ended after 1 of 2 matches"},
      {"echo 'not a record'; kill -STOP $$", "sent a line that is not a match record after 1 of 2"},
      {"rec $from; kill -STOP $$", "sent match 2 where match 3 was due"},
      {"printf '{\"match\":3'", "ended after 1 of 2 matches"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    testsupport::TempDir dir;
    RunConfig run;
    run.matches = 4;
    run.jobs = 2;
    run.match.seats = 2;
    // Kept short because the cases that stop themselves wait for this limit to run out.
    run.workerSilenceSeconds = 1.0;
    std::vector<std::int64_t> matches;
    std::vector<std::string> failures;
    RunListener listener;
    listener.record = [&](const MatchRecord& r) { matches.push_back(r.match); };
    listener.failure = [&](const std::string& line) { failures.push_back(line); };
    int failed = RunMatches(run, FakeWorker(dir.path, c.after).string(), listener);
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rfind("worker 2 (pid ", 0), 0u) << failures[0];
    EXPECT_NE(failures[0].find("matches 2 to 3)"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find(c.said), std::string::npos) << failures[0];
    // The first worker's matches and the one the failed worker sent are all there.
    std::sort(matches.begin(), matches.end());
    // Match 2 appears once even where the worker sends it twice: the repeated record is refused
    // and not passed on.
    EXPECT_EQ(matches, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_TRUE(ProcessGone(failures[0])) << "nothing is left behind";
  }
}

// Arrival order follows the workers' pace; the report must not.
TEST(WorkersTest, TheReportDoesNotDependOnTheOrderTheRecordsCameIn) {
  RunConfig run;
  run.match.seats = 2;
  std::vector<MatchRecord> records;
  for (int i = 0; i < 9; ++i) {
    MatchRecord r;
    r.match = i;
    r.stuck = i == 4;
    // Sums of these depend on their order in floating point.
    r.gameSeconds = 0.1 * (i % 3 + 1);
    r.turns = 10 + i;
    r.moves = 5 + i % 2;
    r.seats = {{1, 1 + i % 2, 5, 4, 10, i, 1, 3, 1}, {3, 2 - i % 2, 5, 4, 10, 1, 1, 1, 3}};
    r.seats[0].faces = {i, 1, 2, 3, 4, 5};
    records.push_back(r);
  }
  // The order becomes 8, 0, 7, 1, 6, 2, 5, 3, 4. The check on i keeps match 4, where both ends
  // meet, from going in twice.
  std::vector<MatchRecord> interleaved;
  for (std::size_t i = 0; i < 5; ++i) {
    interleaved.push_back(records[8 - i]);
    if (i < 4) interleaved.push_back(records[i]);
  }
  ASSERT_EQ(interleaved.size(), records.size());
  nlohmann::json inOrder = Report::From(run, records, 1.0).ToJson();
  EXPECT_EQ(Report::From(run, interleaved, 1.0).ToJson(), inOrder);
  EXPECT_EQ(inOrder["matches"], 9);
  EXPECT_EQ(inOrder["stuck"], 1);
  // The eight ended matches have 10 to 13 and 15 to 18 turns, and the mean of the middle two, 13
  // and 15, is 14.
  EXPECT_EQ(inOrder["turns"]["median"], 14.0);
}

}  // namespace
}  // namespace brisquel::sim
