/*
 * Drives the simulate command of the real game binary from the outside and judges it by exit code,
 * stdout, stderr and the files it leaves. Most tests pass a command line to RunBrisquel and read
 * back the finished run; the one that stops or kills a worker spawns the binary itself, because it
 * needs the pid while the run is still going. The tests share no state: those that write files do
 * so in a TempDir of their own. Exit code 0 stands for a complete run, 1 for a run with no ended
 * match or an unwritable output, and 2 for a usage error or a lost worker.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/RunBrisquel.h"
#include "support/TempDir.h"

namespace brisquel::sim {
namespace {

using cli::RunBrisquel;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper and the test body would go on.
#define REQUIRE_GAME_BINARY() \
  if (!cli::HaveGameBinary()) GTEST_SKIP() << "no game binary beside the assets"

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Each bad value has to be refused before any match is reported: exit code 2, nothing on stdout,
// and a first stderr line that starts with the option's name and a colon.
TEST(SimulateCommandTest, BadOptionValuesAreUsageErrors) {
  REQUIRE_GAME_BINARY();
  // The option named in the message, and what a valid value would have been.
  struct Case {
    const char* args;
    const char* option;
  };
  // Many values sit one step past a limit. 18446744073709551616 is 2^64, one more than an unsigned
  // 64-bit seed can hold, and 2147483648 is one more than a signed 32-bit number can hold. In
  // 9223372036854775807:1 both numbers fit in 64 bits, but their sum does not. The quotes '' stand
  // for an argument that is present but empty.
  const Case cases[] = {
      {"--matches 1 --seats ''", "--seats"},
      {"--matches 2 --seats '' --jobs 2", "--seats"},
      {"--matches 1 --seats 1", "--seats"},
      {"--matches 1 --seats 5", "--seats"},
      {"--matches 1 --seats 3.0", "--seats"},
      {"--matches 0", "--matches"},
      {"--matches -1", "--matches"},
      {"--matches ''", "--matches"},
      {"--matches 2x", "--matches"},
      {"--matches 1e3", "--matches"},
      {"--matches 10000001", "--matches"},
      {"--matches 99999999999999999999", "--matches"},
      {"--matches 1 --rules 0", "--rules"},
      {"--matches 1 --rules 4", "--rules"},
      {"--matches 1 --rules ''", "--rules"},
      {"--matches 1 --jobs 0", "--jobs"},
      {"--matches 1 --jobs -3", "--jobs"},
      {"--matches 1 --jobs ''", "--jobs"},
      {"--matches 1 --jobs 99999999999", "--jobs"},
      {"--matches 1 --seed -1", "--seed"},
      {"--matches 1 --seed ''", "--seed"},
      {"--matches 1 --seed 18446744073709551616", "--seed"},
      {"--matches 1 --ai-control ''", "--ai-control"},
      {"--matches 1 --ai-control 2147483648", "--ai-control"},
      {"--matches 1 --home-boost x", "--home-boost"},
      {"--matches 1 --dice1-blocked 1.5", "--dice1-blocked"},
      {"--matches 1 --first ''", "--first"},
      {"--matches 1 --first seat2", "--first"},
      {"--matches 1 --records ''", "--records"},
      {"--matches 1 --data-dir ''", "--data-dir"},
      {"--matches 2 --jobs 2 --worker-silence 0", "--worker-silence"},
      {"--matches 2 --jobs 2 --worker-silence 86401", "--worker-silence"},
      {"--matches 2 --jobs 2 --worker-silence 1.5", "--worker-silence"},
      {"--worker-range 99999999999999999999:1", "--worker-range"},
      {"--worker-range 9223372036854775807:1", "--worker-range"},
      {"--worker-range 0:99999999999", "--worker-range"},
      {"--worker-range -1:1", "--worker-range"},
      {"--worker-range 3", "--worker-range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    cli::Ran ran = RunBrisquel(std::string("simulate ") + c.args);
    EXPECT_EQ(ran.exitCode, 2) << ran.err;
    EXPECT_EQ(ran.out, "");
    // Without a newline, find returns npos and substr takes the whole text, so a one-line message
    // needs no special case.
    std::string first = ran.err.substr(0, ran.err.find('\n'));
    // rfind with position 0 can only match at the very start, which makes this a prefix test. The
    // ": " keeps a longer option name with the same beginning from passing.
    EXPECT_EQ(first.rfind(std::string(c.option) + ": ", 0), 0u) << ran.err;
  }
}

// The counterpart of the refused values: the ends of the ranges have to run. Seed
// 18446744073709551615 is accepted here, while one more is refused above; the same goes for seats
// 2 and 4 against 1 and 5, and rules 1 and 3 against 0 and 4.
TEST(SimulateCommandTest, ValidOptionValuesAtTheirBoundsStillRun) {
  REQUIRE_GAME_BINARY();
  const char* cases[] = {
      "--seats 2 --rules 3 --seed 0 --first random",
      "--seats 3 --rules 1 --seed 18446744073709551615 --ai-control -2147483648",
      "--seats 4 --rules 2 --home-boost 2147483647 --dice1-blocked 1 --flash --jobs 1024",
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    cli::Ran ran = RunBrisquel(std::string("simulate --matches 1 --json ") + args);
    // Has to stop the test here: parsing the empty output of a failed run would throw and hide the
    // message on stderr.
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    nlohmann::json j = nlohmann::json::parse(ran.out);
    EXPECT_EQ(j["matches"], 1);
    EXPECT_EQ(j["stuck"], 0);
  }
}

// Read as octal, 010 would be 8, so a count of 10 tells the two readings apart. 02 is 2 either way
// and only shows that the zero is accepted.
TEST(SimulateCommandTest, LeadingZerosAreDecimalNotOctal) {
  REQUIRE_GAME_BINARY();
  cli::Ran ran = RunBrisquel("simulate --matches 010 --seats 02 --json");
  ASSERT_EQ(ran.exitCode, 0) << ran.err;
  nlohmann::json j = nlohmann::json::parse(ran.out);
  EXPECT_EQ(j["matches"], 10);
  EXPECT_EQ(j["seats"], 2);
}

// The number of workers is capped at the number of matches: 9 jobs for 2 matches become 2, and 64
// for 3 become 3. Both runs with records share one seed, so their files must be equal byte for
// byte however the matches were split.
TEST(SimulateCommandTest, MoreJobsThanMatchesUseOneWorkerPerMatch) {
  REQUIRE_GAME_BINARY();
  testsupport::TempDir dir;
  std::string common = "simulate --matches 2 --seats 2 --seed 5 --json --records ";
  cli::Ran one = RunBrisquel(common + (dir.path / "one").string());
  cli::Ran many = RunBrisquel(common + (dir.path / "many").string() + " --jobs 9");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_EQ(many.exitCode, 0) << many.err;
  EXPECT_EQ(nlohmann::json::parse(one.out)["jobs"], 1);
  EXPECT_EQ(nlohmann::json::parse(many.out)["jobs"], 2);
  EXPECT_EQ(cli::ReadFile(dir.path / "one"), cli::ReadFile(dir.path / "many"));
  cli::Ran table = RunBrisquel("simulate --matches 3 --seats 2 --jobs 64");
  ASSERT_EQ(table.exitCode, 0) << table.err;
  // The newline in the searched text ties the number to the start of a line, so "13 jobs, " would
  // not pass.
  EXPECT_NE(table.out.find("\n3 jobs, "), std::string::npos) << table.out;
}

// Every match stuck: nothing was measured, and the report must not say 0.
TEST(SimulateCommandTest, ARunWithoutAnEndedMatchReportsNoData) {
  REQUIRE_GAME_BINARY();
  // A single job and several jobs both have to give the same answer about a run without data.
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    std::string args =
        std::string("simulate --matches 2 --seats 3 --stuck-after 60 --jobs ") + jobs;
    cli::Ran json = RunBrisquel(args + " --json");
    // The exit code is 1, yet the report is still printed in full, which is why the output can be
    // parsed below.
    EXPECT_EQ(json.exitCode, 1) << json.err;
    nlohmann::json j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["stuck"], 2);
    EXPECT_TRUE(j["gameSeconds"]["mean"].is_null());
    EXPECT_TRUE(j["turns"]["median"].is_null());
    EXPECT_TRUE(j["perSeat"][0]["places"][0]["share"].is_null());
    EXPECT_TRUE(j["perSeat"][2]["places"][2]["high"].is_null());
    EXPECT_TRUE(j["perSeat"][1]["strikesMadePerMatch"].is_null());
    // Sixes per throw stand on the throws of the stuck matches, which are left out too.
    EXPECT_TRUE(j["perSeat"][1]["sixesDrawnPerThrow"].is_null());
    cli::Ran table = RunBrisquel(args);
    EXPECT_EQ(table.exitCode, 1) << table.err;
    EXPECT_NE(table.out.find("no data"), std::string::npos) << table.out;
    // This text is also part of "10.0%" and "100.0%", so the check rules those out too; without an
    // ended match no share can be given.
    EXPECT_EQ(table.out.find("0.0%"), std::string::npos) << table.out;
  }
}

// Neither of the named folders exists beforehand, so finding them afterwards shows that the
// program took the option in that place and made the folder. The third case does the same with two
// workers.
TEST(SimulateCommandTest, TheDataDirIsTakenAfterSimulateAndBeforeIt) {
  REQUIRE_GAME_BINARY();
  testsupport::TempDir dir;
  std::filesystem::path home = dir.path / "home";
  std::filesystem::create_directories(home);
  // The person's own data folder is never made or touched.
  std::string env = "env -u XDG_DATA_HOME HOME=" + home.string();
  const std::vector<std::string> cases = {
      "simulate --matches 1 --seats 2 --data-dir " + (dir.path / "after").string(),
      "--data-dir " + (dir.path / "before").string() + " simulate --matches 1 --seats 2",
      "simulate --matches 2 --seats 2 --jobs 2 --data-dir " + (dir.path / "jobs").string(),
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    cli::Ran ran = RunBrisquel(args, env);
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_NE(ran.out.find(" matches, 2 seats"), std::string::npos) << ran.out;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "after"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "before"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "jobs"));
  // With XDG_DATA_HOME unset, the default data folder would lie under .local in HOME. Its absence
  // shows that neither the main process nor a worker fell back to it.
  EXPECT_FALSE(std::filesystem::exists(home / ".local"));
}

// /dev/full takes the open and fails every write with ENOSPC, as a full disk does.
TEST(SimulateCommandTest, AReportOrRecordsThatCannotBeWrittenFailTheRun) {
  REQUIRE_GAME_BINARY();
  // The device is particular to some systems, Linux among them; elsewhere there is nothing to
  // stand in for the full disk.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  testsupport::TempDir dir;
  struct Case {
    std::string args;
    const char* said;
  };
  // The first two cases fail when records are written, the third already when the file is opened,
  // since its folder does not exist. The last two redirect stdout itself, so there it is the
  // report that fails.
  const Case cases[] = {
      {"--records /dev/full", "records"},
      {"--records /dev/full --json --jobs 2", "records"},
      {"--records " + (dir.path / "no-such-folder" / "r").string(), "records"},
      {">/dev/full", "report"},
      {"--json >/dev/full", "report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    cli::Ran ran = RunBrisquel("simulate --matches 2 --seats 2 " + c.args);
    EXPECT_EQ(ran.exitCode, 1) << ran.err;
    // Exactly one line: a failure must not be repeated for each record, nor be followed by a
    // second complaint.
    EXPECT_EQ(Lines(ran.err), 1u) << ran.err;
    EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
  }
}

// The records of later workers wait in a scratch file; a device or pipe has no folder for one.
TEST(SimulateCommandTest, RecordsOfSeveralWorkersReachAPipeInMatchOrder) {
  REQUIRE_GAME_BINARY();
  // Records and report share stdout here, so five record lines and then the report on one line
  // make the six lines expected below.
  cli::Ran ran =
      RunBrisquel("simulate --matches 5 --seats 2 --jobs 3 --json --records /dev/stdout");
  ASSERT_EQ(ran.exitCode, 0) << ran.err;
  std::istringstream lines(ran.out);
  std::vector<nlohmann::json> got;
  // Each line is parsed by itself, so two records run together or a record cut in half would
  // throw.
  for (std::string line; std::getline(lines, line);) got.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(got.size(), 6u) << ran.out;
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(got[i]["match"], i);
  EXPECT_EQ(got[5]["matches"], 5);
}

// The children of `parent` that are simulation workers, from the process table, each with the
// range it was given.
std::vector<std::pair<pid_t, std::string>> Workers(pid_t parent) {
  std::vector<std::pair<pid_t, std::string>> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    // Processes are the entries of /proc whose names are all digits; the rest describe the system.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = cli::ReadFile(entry.path() / "stat");
    // The line reads pid, name in parentheses, state, parent pid. The name may itself hold spaces
    // and parentheses, so only the last ')' marks its end: in "41 (a) b) S 7" the fields start
    // after "b)".
    auto close = stat.rfind(')');
    // A process may end between the listing and the read, so a text without the expected form is
    // passed over.
    if (close == std::string::npos) continue;
    int ppid = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
    if (ppid != parent) continue;
    // The arguments, each ended by a NUL.
    const std::string cmdline = cli::ReadFile(entry.path() / "cmdline");
    // With its closing NUL the option matches only up to the end of an argument. A child that has
    // not yet started its own command line does not carry it, and so is not counted too early.
    const std::string option = std::string("--worker-range") + '\0';
    const auto at = cmdline.find(option);
    if (at == std::string::npos) continue;
    // The value runs up to the next NUL, giving for example "0:200".
    const auto from = at + option.size();
    found.emplace_back(static_cast<pid_t>(std::stol(name)),
                       cmdline.substr(from, cmdline.find('\0', from) - from));
  }
  return found;
}

// A stopped worker stays alive and silent, so only the 3 s limit can reveal it; a killed one is
// noticed by its end. Either way the run must exit with 2, yet still write the report and records
// of the matches it received.
TEST(SimulateCommandTest, AWorkerStoppedOrKilledMidRunFailsTheRunWithWhatCameBack) {
  REQUIRE_GAME_BINARY();
  struct Case {
    int signal;
    const char* said;
  };
  const Case cases[] = {
      {SIGSTOP, "sent nothing for 3 s after "},
      {SIGKILL, "was killed by signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    testsupport::TempDir dir;
    std::string out = (dir.path / "out").string(), err = (dir.path / "err").string();
    std::string bin = cli::GameBinary().string();
    std::string records = (dir.path / "records").string();
    std::vector<std::string> args = {
        bin, "simulate", "--matches", "400",   "--seats",          "2", "--jobs",
        "2", "--json",   "--records", records, "--worker-silence", "3"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t run = -1;
    // posix_spawn returns the error number itself, with 0 for success, and does not report through
    // errno.
    ASSERT_EQ(posix_spawn(&run, bin.c_str(), &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // The first worker (matches 0 to 199), once it runs the game binary: most of its matches are
    // still ahead (a debug match takes a few hundredths of a second, so twenty could all be over
    // before the worker is seen). The workers start in any order and with any pids.
    pid_t victim = -1;
    // An upper limit, so that a run which never starts its workers fails the test and does not
    // hang it.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (victim < 0 && std::chrono::steady_clock::now() < give_up) {
      // WNOHANG gives 0 while the run is going on. If it returns the pid, the run has already
      // ended and been reaped, so there is no worker left to look for.
      if (waitpid(run, nullptr, WNOHANG) == run) {
        run = -1;
        break;
      }
      // The range is start and count, so the first worker has "0:200" and the second "200:200";
      // only the first begins with "0:".
      for (const auto& [pid, range] : Workers(run))
        if (range.rfind("0:", 0) == 0) victim = pid;
      sched_yield();
    }
    ASSERT_GT(victim, 0) << "no worker was seen";
    ASSERT_EQ(kill(victim, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(run, &status, 0), run);
    // Signal 0 delivers nothing and only asks whether the process exists. errno has to be read
    // straight after the call.
    bool gone = kill(victim, 0) == -1 && errno == ESRCH;
    // A stopped process would never end by itself, so the test clears it away before it reports
    // the failure.
    if (!gone) kill(victim, SIGKILL);
    EXPECT_TRUE(gone) << "the stopped worker was left behind";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::string said = cli::ReadFile(err);
    // Workers are counted from 1 but matches from 0, and the range in the message includes its
    // last match.
    EXPECT_NE(said.find("worker 1 (pid " + std::to_string(victim) + ", matches 0 to 199) "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // The other worker's matches, and whatever the failed one sent before it failed.
    nlohmann::json report = nlohmann::json::parse(cli::ReadFile(out));
    // The second worker delivers all of its 200 matches and the first lacks at least one, which
    // leaves 200 to 399.
    EXPECT_GE(report["matches"], 200);
    EXPECT_LT(report["matches"], 400);
    EXPECT_NE(said.find("the " + report["matches"].dump() + " of 400 matches that came back"),
              std::string::npos)
        << said;
    // The records of those matches, still in match order.
    std::ifstream lines(records);
    std::vector<std::int64_t> order;
    for (std::string line; std::getline(lines, line);)
      order.push_back(nlohmann::json::parse(line)["match"].get<std::int64_t>());
    EXPECT_EQ(static_cast<int>(order.size()), report["matches"].get<int>());
    // Gaps are allowed: the order may run 0 to 36 and go on at 200.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.back(), 399) << "the second worker's matches are there";
  }
}

}  // namespace
}  // namespace brisquel::sim
