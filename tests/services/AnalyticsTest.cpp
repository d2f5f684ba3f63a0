// Analytics: the file of JSON lines behind the player's opt-in, its rotation, and the bounded
// in-memory record that tests and scripts read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/UIManager.h"
#include "engine/config/Config.h"
#include "services/FileAnalyticsSink.h"
#include "services/HeadlessRemoteConfig.h"
#include "services/ServicesFixture.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

namespace fs = std::filesystem;
// Checks what the game logs at both of its ends: the JSON lines that a FileAnalyticsSink leaves on
// disk and the in-memory record that RemoteServicesManager keeps whether or not a sink writes. The
// fixture hands a sink with a fixed clock to the services at launch, so a whole line can be
// compared as text; tests then log through the manager's static functions and read the file back
// from a temporary folder. The rotation test drives a sink directly, which lets it choose the size
// limit and the content found at the start.
constexpr std::int64_t kNow = 1700000000;

// A file that is missing gives an empty vector, not an error. getline drops the line ends, so size
// sums must add one byte a line.
std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The name goes in without escaping, so this fits only names free of quotes, backslashes and
// control characters. The time is spelled out and must stay equal to kNow.
std::string EventLine(const std::string& name) {
  return R"({"t":1700000000,"name":")" + name + R"("})";
}

class AnalyticsTest : public testing::ServicesFixture {
 protected:
  // The default limit is 1048576 bytes, far above what the tests that use it write, so the file
  // never moves aside in them.
  FileAnalyticsSink::Settings Settings(bool enabled, std::uint64_t maxBytes = 1 << 20) {
    return {enabled, data.path / FileAnalyticsSink::kFileName, maxBytes};
  }
  // The services get a raw pointer, and a second call destroys the sink of the first. End the
  // earlier run before calling this again.
  void LaunchWithSink(bool enabled) {
    sink = std::make_unique<FileAnalyticsSink>(Settings(enabled), [] { return kNow; });
    LaunchWith({&platform, sink.get(), RemoteServicesManager::kDefaultPrivacyPolicyURL});
  }
  fs::path File() const { return data.path / FileAnalyticsSink::kFileName; }

  // Declared first and so destroyed last: the sink that writes into this folder goes before it.
  testsupport::TempDir data;
  HeadlessRemoteConfig platform;
  std::unique_ptr<FileAnalyticsSink> sink;
};

TEST_F(AnalyticsTest, EventsReachTheFileAsJsonLinesOnceTheServicesAreUp) {
  LaunchWithSink(true);
  // The language applied at start was logged before the dependency check answered.
  const std::vector<std::string> atStart = RemoteServicesManager::LoggedEvents();
  ASSERT_EQ(atStart.size(), 1u);
  ASSERT_EQ(atStart[0].rfind("SELECTED_LANGUAGE_", 0), 0u) << atStart[0];
  GameManager::instance->uiManager->Play();
  RemoteServicesManager::LogCurrentLevel(3);
  RemoteServicesManager::LogScore(120);
  RemoteServicesManager::LogLevelUp(-1);
  // Quotes and the newline have to be escaped. A raw newline would split this event in two, and
  // Lines would return eight entries instead of seven.
  RemoteServicesManager::LogEvent("odd \"name\"\n");

  // The event logged before the services were up is not lost: it is written once they are, after
  // the user property and before everything logged later.
  EXPECT_EQ(Lines(File()),
            (std::vector<std::string>{
                R"({"t":1700000000,"userProperty":"sign_up_method","value":"Google"})",
                EventLine(atStart[0]),
                EventLine("PLAY_BUTTON"),
                R"({"t":1700000000,"name":"progress","params":{"level":3}})",
                R"({"t":1700000000,"name":"post_score","params":{"score":120}})",
                R"({"t":1700000000,"name":"level_up","params":{"level":-1}})",
                R"({"t":1700000000,"name":"odd \"name\"\n"})",
            }));
  // The mask drops the set-id and sticky bits, leaving 0600: only the owner may read or write.
  EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AnalyticsTest, WithoutTheOptInOrTheServicesNothingIsWritten) {
  struct Case {
    const char* name;
    bool optedIn;
    bool dependencyCheckFails;
  };
  const Case cases[] = {
      {"not opted in", false, false},
      {"dependency check failed", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the launch, because the check runs during it.
    platform.SetDependencyCheckFails(c.dependencyCheckFails);
    LaunchWithSink(c.optedIn);
    GameManager::instance->uiManager->Play();
    RemoteServicesManager::LogCurrentLevel(1);
    EXPECT_FALSE(fs::exists(File()));
    // An empty folder also rules out a file under some other name.
    EXPECT_TRUE(fs::is_empty(data.path));
    const auto held = RemoteServicesManager::LoggedEvents();
    // Three are the language event at start, PLAY_BUTTON and the level event. The second case gets
    // three again, not six, so the record starts over between runs.
    EXPECT_EQ(held.size(), 3u) << "the record keeps what the game logged";
    EndRun();
  }
}

TEST_F(AnalyticsTest, SettingsComeFromTheConfiguration) {
  struct Case {
    const char* text;
    bool enabled;
    std::uint64_t maxBytes;
  };
  const Case cases[] = {
      {"{}", false, 1u << 20},
      {R"({"analytics": {"enabled": true, "maxFileBytes": 4096}})", true, 4096},
  };
  for (const Case& c : cases) {
    auto s =
        FileAnalyticsSink::Settings::FromConfig(engine::Config::Parse(c.text, "test"), data.path);
    EXPECT_EQ(s.enabled, c.enabled) << c.text;
    EXPECT_EQ(s.maxFileBytes, c.maxBytes) << c.text;
    EXPECT_EQ(s.file, data.path / "analytics.jsonl");
  }
}

TEST_F(AnalyticsTest, TheFileMovesAsideAtItsSizeLimit) {
  constexpr std::uint64_t kLimit = 1024;
  // Lines from an earlier run count towards the limit.
  const std::string earlier = EventLine("EARLIER_RUN") + "\n";
  std::ofstream(File()) << earlier;
  FileAnalyticsSink fileSink(Settings(true, kLimit), [] { return kNow; });
  fileSink.SetCollectionEnabled(true);
  std::vector<std::string> logged = {EventLine("EARLIER_RUN")};
  for (int i = 0; i < 60; ++i) {
    // Counting from 1000 keeps every name, and so every line, the same length.
    const std::string name = "EVENT_" + std::to_string(1000 + i);
    fileSink.LogEvent(name);
    logged.push_back(EventLine(name));
  }
  const std::vector<std::string> older = Lines(fileSink.OlderFile());
  const std::vector<std::string> current = Lines(File());
  ASSERT_FALSE(older.empty());
  ASSERT_FALSE(current.empty());
  EXPECT_LE(fs::file_size(fileSink.OlderFile()), kLimit);
  EXPECT_LE(fs::file_size(File()), kLimit);
  // The first line of the current file is the one that no longer fitted: 999 + 36 + 1 = 1036,
  // above 1024.
  EXPECT_GT(fs::file_size(fileSink.OlderFile()) + current.front().size() + 1, kLimit)
      << "moved aside before it was full";
  // Two files hold the latest lines, whole and in order; the older generation is gone.
  std::vector<std::string> both = older;
  both.insert(both.end(), current.begin(), current.end());
  ASSERT_LT(both.size(), logged.size()) << "a second move should have dropped the first file";
  EXPECT_EQ(both,
            std::vector<std::string>(logged.end() - static_cast<long>(both.size()), logged.end()));

  // A line longer than the limit still gets written, in a file of its own.
  const std::string longName(2000, 'L');
  fileSink.LogEvent(longName);
  // This line finds the file already over the limit, so the long line moves aside alone and the
  // generation before it is dropped.
  fileSink.LogEvent("AFTER");
  EXPECT_EQ(Lines(fileSink.OlderFile()), std::vector<std::string>{EventLine(longName)});
  EXPECT_EQ(Lines(File()), std::vector<std::string>{EventLine("AFTER")});
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenCostsOneLineAndTheGameGoesOn) {
  // A folder in the file's place makes opening it fail.
  fs::create_directory(File());
  LaunchWithSink(true);
  for (int i = 0; i < 10; ++i) RemoteServicesManager::LogEvent("E");
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Analytics file " + File().string() +
                                                   " cannot be opened (Is a directory); no more "
                                                   "events are written in this run"});
  ExpectTheGameGoesOn();
}

TEST_F(AnalyticsTest, TheRecordKeepsTheLatestEventsAndCountsThemAll) {
  constexpr std::uint64_t kExtra = 100;
  // With 100 events over the capacity, E0 to E99 fall out and E100 becomes the oldest one held.
  constexpr std::uint64_t kTotal = AnalyticsRecord::kCapacity + kExtra;
  for (std::uint64_t i = 0; i < kTotal; ++i) {
    RemoteServicesManager::LogEvent("E" + std::to_string(i));
  }
  const auto held = RemoteServicesManager::LoggedEvents();
  ASSERT_EQ(held.size(), AnalyticsRecord::kCapacity);
  EXPECT_EQ(held.front(), "E" + std::to_string(kExtra));
  EXPECT_EQ(held.back(), "E" + std::to_string(kTotal - 1));
  EXPECT_EQ(RemoteServicesManager::LoggedEventCount(), kTotal);
  // The argument is a position among all events ever logged, not an index into the held ones, so a
  // count taken earlier marks where newer events begin.
  EXPECT_EQ(RemoteServicesManager::LoggedEventsSince(kTotal - 2),
            (std::vector<std::string>{"E" + std::to_string(kTotal - 2),
                                      "E" + std::to_string(kTotal - 1)}));
  EXPECT_EQ(RemoteServicesManager::LoggedEventsSince(10).front(), "E" + std::to_string(kExtra))
      << "dropped events are left out";
  EXPECT_TRUE(RemoteServicesManager::LoggedEventsSince(kTotal).empty());
  RemoteServicesManager::LogEvent("NEXT");
  EXPECT_EQ(RemoteServicesManager::LoggedEventsSince(kTotal), std::vector<std::string>{"NEXT"});

  RemoteServicesManager::ResetStatics();
  EXPECT_EQ(RemoteServicesManager::LoggedEventCount(), 0u);
  EXPECT_TRUE(RemoteServicesManager::LoggedEvents().empty());
}

}  // namespace
}  // namespace brisquel
