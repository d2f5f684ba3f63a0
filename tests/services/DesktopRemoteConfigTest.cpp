// Remote configuration on a desktop: documents from a local server or a local file, kept in the
// data folder and active from the next start; answers that are refused leave nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "engine/config/Config.h"
#include "engine/http/CurlHttpClient.h"
#include "rules/Player.h"
#include "services/DesktopRemoteConfig.h"
#include "services/ServicesFixture.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs DesktopRemoteConfig over a real HTTP client against a server on this machine, or against a
// local file, and reads the outcome from the game's own static values. A document fetched in one
// launch is only stored; the next launch applies it. Tests therefore pick a source with Configure
// or ServeFrom and then call Start once to fetch and again to see the effect. Each Start builds a
// new client and provider, so the store file in the data folder is what carries values from one to
// the next.
constexpr const char* kGood =
    R"({"AIControl": "1", "EquipmentMode": "0", "show_privacy_policy_button": "true"})";

// A missing file reads as an empty string, so comparing with earlier content also notices a store
// that was deleted.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// text is written out before the next line runs.
void WriteAll(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

class DesktopRemoteConfigTest : public testing::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Builds a handler for a fixed answer. The body is captured by copy because requests arrive
    // after SetUp has returned.
    auto json = [](const std::string& body) {
      return [body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json");
      };
    };
    // The only route that records its requests, so Seen() counts fetches of this path alone.
    local.server.Get("/good", [this](const httplib::Request& request, httplib::Response& response) {
      local.Record(request);
      response.set_content(kGood, "application/json");
    });
    local.server.Get("/other", json(R"({"AIControl": "6"})"));
    local.server.Get("/garbage", json("this is { not JSON"));
    local.server.Get("/array", json(R"(["AIControl", "0"])"));
    // The second entry is valid on purpose: if the document were taken in part, EQU_MODE would
    // change from 0 to 1 in the test of refused answers.
    local.server.Get("/number", json(R"({"AIControl": 0, "EquipmentMode": "1"})"));
    local.server.Get("/nested", json(R"({"AIControl": {"value": "0"}})"));
    local.server.Get("/empty", json(""));
    // The body is a valid document, so only the status can be the reason to refuse it.
    local.server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content(R"({"AIControl": "0"})", "application/json");
    });
    local.server.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
      // 50 << 20 is 52428800 bytes, sent as 800 pieces of 65536 spaces, so the server never holds
      // the whole answer in memory. A failed write, as when the client hangs up, returns false and
      // ends the sending.
      const std::size_t total = 50u << 20;
      response.set_content_provider(
          total, "application/json",
          [total](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            const std::string chunk(std::min<std::size_t>(1 << 16, total - offset), ' ');
            return sink.write(chunk.data(), chunk.size());
          });
    });
    local.server.Get("/dribble", [](const httplib::Request&, httplib::Response& response) {
      testing::LocalServer::Dribble(response, kGood);
    });
    local.server.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
      testing::LocalServer::CutOff(response, kGood, 30);
    });
    local.server.Get("/hold", [this](const httplib::Request&, httplib::Response& response) {
      local.Hold();
      response.set_content(kGood, "application/json");
    });
    // Comes after every route is registered, since the server's threads read the routes once it
    // runs.
    local.Start();
    store = data.path / DesktopRemoteConfig::kStoreFileName;
  }

  /// The configuration with these "remoteConfig" entries, loopback http allowed.
  void Configure(const std::string& remoteConfig, double timeoutSeconds = 20) {
    // The argument is pasted in as it stands, so it must be a complete JSON value such as {}. The
    // time-out is printed by to_string, 0.5 becoming 0.500000.
    config = engine::Config::Parse(R"({"http": {"allowLoopbackHttp": true, "timeoutSeconds": )" +
                                       std::to_string(timeoutSeconds) + R"(}, "remoteConfig": )" +
                                       remoteConfig + "}",
                                   "test");
  }
  void ServeFrom(const std::string& path) {
    Configure(R"({"url": ")" + local.Url(path) + R"(", "key": "K-1"})");
  }

  /// A new process start: a new client and provider on the same data folder.
  void Start() {
    // The order matters: the run uses the provider, and the provider uses the client, so each goes
    // before the thing it depends on. Only then is the client replaced.
    EndRun();
    platform.reset();
    http = std::make_unique<engine::CurlHttpClient>(engine::HttpClientSettings::FromConfig(config));
    platform = std::make_unique<DesktopRemoteConfig>(
        DesktopRemoteConfig::Settings::FromConfig(config, data.path, Environment()), *http);
    // The callback waits for the client to finish, so the answer has been dealt with before a test
    // looks at the store or the error count.
    LaunchWith({platform.get(), nullptr, RemoteServicesManager::kDefaultPrivacyPolicyURL},
               [this] { ASSERT_TRUE(http->WaitUntilIdle(20s)); });
  }
  // Takes things down in the same order as Start. Tests that have already ended their run come
  // through here too, so the calls must bear repeating.
  void TearDown() override {
    EndRun();
    platform.reset();
    http.reset();
    ServicesFixture::TearDown();
  }

  // Every variable but one reads as unset, which keeps the settings of whoever runs the tests out
  // of the result. The returned pointer is into xdg and lasts as long as the fixture.
  engine::GetEnv Environment() {
    return [this](const char* name) -> const char* {
      if (std::string(name) == "XDG_CONFIG_HOME") return xdg.c_str();
      return nullptr;
    };
  }

  testing::LocalServer local;
  testsupport::TempDir data;
  testsupport::TempDir configHome;
  // Initialised from configHome, so it has to stay declared after it.
  std::string xdg = configHome.path.string();
  fs::path store;
  engine::Config config;
  std::unique_ptr<engine::CurlHttpClient> http;
  // Declared after http so that it is destroyed first; it was built with a reference to that
  // client.
  std::unique_ptr<DesktopRemoteConfig> platform;
};

TEST_F(DesktopRemoteConfigTest, AFetchedDocumentIsKeptAndTakesEffectAtTheNextStart) {
  ServeFrom("/good");
  Start();
  EXPECT_EQ(Player::AI_CONTROL, 3) << "nothing fetched before";
  EXPECT_EQ(GameManager::EQU_MODE, 1);
  EXPECT_FALSE(RemoteServicesManager::ShowPrivacyPolicyButton);
  // One request, with the path and the key that ServeFrom configured.
  EXPECT_EQ(local.Seen(), std::vector<std::string>{"/good K-1"});
  auto kept = DesktopRemoteConfig::ParseDocument(ReadAll(store));
  ASSERT_TRUE(std::holds_alternative<RemoteConfigProvider::Values>(kept));
  EXPECT_EQ(
      std::get<RemoteConfigProvider::Values>(kept),
      (RemoteConfigProvider::Values{
          {"AIControl", "1"}, {"EquipmentMode", "0"}, {"show_privacy_policy_button", "true"}}));
  // No partly written file is left beside the store.
  EXPECT_FALSE(fs::exists(store.string() + ".part"));

  ServeFrom("/other");
  Start();
  // This start applies /good while fetching /other. AIControl "1" shows in the game as 2, whereas
  // the "6" applied by the next start stays 6.
  EXPECT_EQ(Player::AI_CONTROL, 2);
  EXPECT_EQ(GameManager::EQU_MODE, 0);
  EXPECT_TRUE(RemoteServicesManager::ShowPrivacyPolicyButton);
  Start();
  EXPECT_EQ(Player::AI_CONTROL, 6);
  // The store is replaced, not merged: /other has no EquipmentMode, so the 0 from /good gives way
  // to the default 1.
  EXPECT_EQ(GameManager::EQU_MODE, 1) << "the new document no longer defines it";
  EXPECT_EQ(FetchErrors(), 0);
}

TEST_F(DesktopRemoteConfigTest, ADocumentThatArrivesAByteAtATimeIsKeptWhole) {
  ServeFrom("/dribble");
  Start();
  Start();
  EXPECT_EQ(Player::AI_CONTROL, 2);
  EXPECT_EQ(GameManager::EQU_MODE, 0);
  EXPECT_TRUE(RemoteServicesManager::ShowPrivacyPolicyButton);
  auto kept = DesktopRemoteConfig::ParseDocument(ReadAll(store));
  ASSERT_TRUE(std::holds_alternative<RemoteConfigProvider::Values>(kept));
  EXPECT_EQ(std::get<RemoteConfigProvider::Values>(kept).size(), 3u);
  EXPECT_EQ(FetchErrors(), 0);
}

TEST_F(DesktopRemoteConfigTest, ARefusedAnswerLogsOneErrorAndStoresNothing) {
  // Sets the values that every refused answer must leave alone: AI_CONTROL 2 and EQU_MODE 0. The
  // refused documents that name AIControl carry 0, so a value that slipped through would show.
  ServeFrom("/good");
  Start();
  Start();
  ASSERT_EQ(Player::AI_CONTROL, 2);
  const std::string kept = ReadAll(store);

  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"not JSON", "/garbage"},
      {"an empty answer", "/empty"},
      {"an array", "/array"},
      {"a number where text belongs", "/number"},
      {"an object value", "/nested"},
      {"an error status", "/missing"},
      {"50 MB", "/huge"},
      {"cut off before its end", "/cut"},
      {"no answer in time", "/hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Half a second keeps the /hold case short, since that one ends only by the time-out.
    Configure(R"({"url": ")" + local.Url(c.path) + R"("})", 0.5);
    // The count runs on through the whole test, and the relaunch below fetches as well, so each
    // case compares with a fresh reading.
    const long before = FetchErrors();
    Start();
    EXPECT_EQ(FetchErrors(), before + 1);
    EXPECT_EQ(Player::AI_CONTROL, 2) << "the values kept from before";
    EXPECT_EQ(GameManager::EQU_MODE, 0);
    EXPECT_EQ(ReadAll(store), kept);
    // The same provider again: nothing of the answer was kept aside either.
    RelaunchWith({platform.get(), nullptr, RemoteServicesManager::kDefaultPrivacyPolicyURL},
                 [this] { ASSERT_TRUE(http->WaitUntilIdle(20s)); });
    EXPECT_EQ(Player::AI_CONTROL, 2);
    EXPECT_EQ(ReadAll(store), kept);
  }
  ExpectTheGameGoesOn();
}

TEST_F(DesktopRemoteConfigTest, AServerThatDoesNotAnswerHoldsNothingUp) {
  // The client's own time-out is real time: long enough that a loaded machine stepping the two
  // virtual minutes below never reaches it.
  Configure(R"({"url": ")" + local.Url("/hold") + R"("})", 600);
  http = std::make_unique<engine::CurlHttpClient>(engine::HttpClientSettings::FromConfig(config));
  platform = std::make_unique<DesktopRemoteConfig>(
      DesktopRemoteConfig::Settings::FromConfig(config, data.path, Environment()), *http);
  // Start would wait for the client to become idle, which cannot happen while the server holds the
  // request, so the launch is begun by hand.
  StartLaunch({platform.get(), nullptr, RemoteServicesManager::kDefaultPrivacyPolicyURL});
  host->RunFrames(2);
  // Makes sure the request has reached the server; otherwise the checks below could pass before
  // anything was sent.
  local.WaitUntilHolding();
  ExpectTheGameGoesOn();
  host->Advance(120);
  EXPECT_EQ(Manager().GetState(), RemoteServicesManager::State::Fetching);
  EXPECT_EQ(Player::AI_CONTROL, 3);
  // The app ends with the request under way: it is dropped, and nothing is kept.
  EndRun();
  // The provider and client must be gone before ReleaseAll. The held request would be answered
  // with a good document, and a client still alive could store it.
  platform.reset();
  http.reset();
  local.ReleaseAll();
  EXPECT_EQ(FetchErrors(), 0);
  EXPECT_FALSE(fs::exists(store));
}

TEST_F(DesktopRemoteConfigTest, WithoutAnAddressTheLocalFileIsTheServer) {
  struct Case {
    const char* name;
    bool namedInConfig;
    std::optional<std::string> content;  // none: no file; "/": a folder
    long fetchErrors;
    int aiControlNextStart;
  };
  // With no file there is no error, yet the stored 5 is gone at the next start and the default 3
  // applies. An unreadable file or a folder counts as a failed fetch and leaves the 5 in place.
  const Case cases[] = {
      {"a file beside the configuration", false, R"({"AIControl": "0"})", 0, 0},
      {"a file named in the configuration", true, R"({"AIControl": "-2"})", 0, -2},
      {"no file: nothing is defined", false, std::nullopt, 0, 3},
      {"a file that is not JSON", true, "AIControl = 0", 1, 5},
      {"a folder", true, "/", 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier document with AIControl 5 is active.
    WriteAll(store, R"({"AIControl": "5"})");
    const fs::path file = c.namedInConfig ? data.path / "mine.json"
                                          : configHome.path / "brisquel" / "remote-config.json";
    fs::remove_all(file);
    fs::create_directories(file.parent_path());
    // An empty optional differs from "/" and is false in the next test, so the case without a file
    // creates nothing.
    if (c.content == "/") {
      fs::create_directory(file);
    } else if (c.content) {
      WriteAll(file, *c.content);
    }
    Configure(c.namedInConfig ? R"({"file": ")" + file.string() + R"("})" : "{}");
    const long before = FetchErrors();
    Start();
    // The first start still shows the store; the file is read during it and counts from the second
    // one.
    EXPECT_EQ(Player::AI_CONTROL, 5);
    Start();
    EXPECT_EQ(Player::AI_CONTROL, c.aiControlNextStart);
    // Both starts fetch, so a bad file costs two errors.
    EXPECT_EQ(FetchErrors() - before, 2 * c.fetchErrors);
    fs::remove_all(file);
  }
}

TEST_F(DesktopRemoteConfigTest, SwitchesMakeTheFetchOrTheDependencyCheckFail) {
  ServeFrom("/good");
  Start();
  Configure(R"({"url": ")" + local.Url("/good") + R"(", "failFetch": true})");
  Start();
  EXPECT_EQ(FetchErrors(), 1);
  EXPECT_EQ(Player::AI_CONTROL, 2) << "the values fetched before";
  // The one request seen is from the first start.
  EXPECT_EQ(local.Seen().size(), 1u) << "a failing fetch sends nothing";

  Configure(R"({"url": ")" + local.Url("/good") + R"(", "failDependencyCheck": true})");
  Start();
  // Still the one error from failFetch: a failed dependency check is not counted as a failed
  // fetch.
  EXPECT_EQ(FetchErrors(), 1);
  EXPECT_EQ(local.Seen().size(), 1u);
  EXPECT_EQ(Manager().GetState(), RemoteServicesManager::State::Unavailable);
  // The store still holds the good document, but its AIControl is not applied while the services
  // are unavailable.
  EXPECT_EQ(Player::AI_CONTROL, 3);
  EXPECT_EQ(GameManager::EQU_MODE, 0);
  EXPECT_FALSE(RemoteServicesManager::ShowPrivacyPolicyButton);
  ExpectTheGameGoesOn();
}

TEST_F(DesktopRemoteConfigTest, ADamagedStoreCostsOneLineAndAGoodFetchReplacesIt) {
  WriteAll(store, "{\"AIControl\": ");
  ServeFrom("/good");
  Start();
  // The start that meets the damaged store runs on the default, and its fetch writes a good store
  // for the next one.
  EXPECT_EQ(Player::AI_CONTROL, 3);
  auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Remote Config store " + store.string() +
                           " is not valid JSON; the defaults apply until a fetch succeeds");
  Start();
  EXPECT_EQ(Player::AI_CONTROL, 2);
  // The total is unchanged, so the second start had nothing to complain about.
  EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(DesktopRemoteConfigTest, ALinkInTheStoresPlaceIsNotFollowed) {
  const fs::path elsewhere = data.path / "elsewhere.json";
  WriteAll(elsewhere, R"({"AIControl": "0"})");
  fs::create_symlink(elsewhere, store);
  ServeFrom("/good");
  Start();
  // Following the link would have given 0, the value in the other file.
  EXPECT_EQ(Player::AI_CONTROL, 3) << "the linked document was read";
  EXPECT_EQ(ReadAll(elsewhere), R"({"AIControl": "0"})") << "written through the link";
  // is_symlink looks at the entry itself, not its target: the fetched document has taken the
  // link's place.
  EXPECT_FALSE(fs::is_symlink(store));
}

}  // namespace
}  // namespace brisquel
