/*
 * Runs translation requests from a scene component to the callback, against two kinds of HTTP
 * client. The Curl client talks to a real server on the loopback address, which shows what arrives
 * after escaping and how failures and timeouts end. The headless client keeps requests waiting
 * until the test answers, which suits the cases about a missing host and a stopped caller. In
 * both, a worker or the test supplies the answer, but the callback runs only when the frame loop
 * resumes the step, so tests must run frames before they look at answers.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/config/Config.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/http/HeadlessHttpClient.h"
#include "localization/Translate.h"

namespace brisquel {
namespace {

using namespace std::chrono_literals;

// Far longer than any request here takes; reaching it means the client hung.
constexpr auto kIdleLimit = 20s;

/// A translation service on 127.0.0.1 at a free port, on its own thread, for one test.
class LocalTranslator {
 public:
  struct Seen {
    std::string path;
    std::multimap<std::string, std::string> params;
  };

  LocalTranslator() {
    // One request per connection, so that stopping never waits on an idle kept-alive one.
    server.set_keep_alive_max_count(1);
    // Handlers run on the server's threads, so anything they share with the test goes through the
    // mutex.
    server.Get(Translate::kPath,
               [this](const httplib::Request& request, httplib::Response& answer) {
                 Record(request);
                 answer.set_content(R"([[["Hallo Welt","Hello world",null,null,1]],null,"en"])",
                                    "application/json");
               });
    server.Get("/broken/translate_a/single",
               [this](const httplib::Request& request, httplib::Response& answer) {
                 Record(request);
                 answer.status = 500;
                 answer.set_content("down", "text/plain");
               });
    server.Get("/slow/translate_a/single",
               [this](const httplib::Request& request, httplib::Response& answer) {
                 Record(request);
                 std::unique_lock lock(mutex);
                 // Holds the answer back until the destructor releases it, so the client's timeout
                 // is what ends the request, whatever the speed of the machine.
                 changed.wait(lock, [this] { return released; });
                 answer.set_content("late", "text/plain");
               });
    // Binding comes before the thread starts, so the port is known and fixed by the time Host can
    // be called.
    port = server.bind_to_any_port("127.0.0.1");
    // The constructor returns only once the server reports that it is running, so the first
    // request cannot come too early.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  // The slow handler must be released before the server stops: its worker would otherwise wait for
  // ever and the join would never return.
  ~LocalTranslator() {
    {
      std::lock_guard lock(mutex);
      released = true;
      changed.notify_all();
    }
    server.stop();
    if (thread.joinable()) thread.join();
  }

  // The prefix goes in front of the translation path and so picks the handler: "/broken" leads to
  // the failing one, and an unknown prefix to none.
  std::string Host(const std::string& prefix = "") const {
    return "http://127.0.0.1:" + std::to_string(port) + prefix;
  }
  // Returns a copy made under the lock, so the test can read it while handlers add more.
  std::vector<Seen> Taken() {
    std::lock_guard lock(mutex);
    return seen;
  }

  int port = 0;

 private:
  void Record(const httplib::Request& request) {
    std::lock_guard lock(mutex);
    // The server has already split and unescaped the query, so these are the values a real service
    // would see. A multimap keeps repeated names, which would reveal an injected parameter.
    seen.push_back({request.path, {request.params.begin(), request.params.end()}});
  }

  httplib::Server server;
  std::thread thread;
  // Guards released and seen, which the test thread and the server's threads share.
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  std::vector<Seen> seen;
};

/// The interface code that starts a translation: a component on the scene.
class Caller : public engine::Component {
 public:
  // Makes starting a step reachable from the tests. The returned number is 0 when the step ended
  // at once.
  std::uint64_t Run(engine::Step step) { return StartStep(std::move(step)); }
};

// Time and the main-thread queue are static, so they are cleared at the start, and the queue again
// at the end, to keep one test's deliveries out of the next.
struct TranslateTest : ::testing::Test {
  TranslateTest() {
    engine::Time::Reset();
    engine::MainThread::Clear();
  }
  ~TranslateTest() override { engine::MainThread::Clear(); }

  static engine::HttpClientSettings Loopback(double timeoutSeconds = 30) {
    engine::HttpClientSettings settings;
    // The local server speaks plain HTTP, which the client has to be told to allow for loopback
    // addresses.
    settings.allowLoopbackHttp = true;
    settings.defaults.timeoutSeconds = timeoutSeconds;
    return settings;
  }
  // The callback writes into this fixture, so it must not run after the test has ended.
  Translate::Callback Record() {
    return [this](const std::string& body) { answers.push_back(body); };
  }
  /// Waits for the client's worker, then lets the frame loop deliver and resume the step.
  void Finish(engine::CurlHttpClient& http) {
    // A failed assertion here leaves only this helper; the test itself goes on to its own checks.
    ASSERT_TRUE(http.WaitUntilIdle(kIdleLimit));
    host.RunFrames(2);
  }

  std::vector<std::string> answers;
  engine::Scene scene;
  // The host refers to the scene and the caller lives in it, so the scene has to be declared
  // first.
  engine::headless::HeadlessHost host{scene};
  Caller& caller = scene.CreateObject("caller").AddComponent<Caller>();
};

TEST_F(TranslateTest, ThePathAndEveryEscapedQueryPartArrive) {
  // Language codes come from outside too: none of them may add or change a parameter.
  const std::string text = "a&b=c#d e+f/g?h%20 \xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC &q=zz";
  struct Case {
    const char* what;
    std::optional<std::string> source;  // none: the service detects it
    std::string target;
  };
  const Case cases[] = {
      {"detected source", std::nullopt, "de"},
      {"given source", "en", "fr"},
      {"a target that tries to add a parameter", "en", "de&sl=xx&q=evil"},
      {"a source that tries to cut the query", "en#frag?x=1", "de"},
  };
  LocalTranslator local;
  engine::CurlHttpClient http(Loopback());
  TranslateService service{&http, local.Host()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    // The server is shared by all cases, so each one counts its own requests from here.
    std::size_t before = local.Taken().size();
    // Without a source the shorter overload is used, and the request then carries "auto" as sl.
    caller.Run(c.source ? Translate::Process(service, *c.source, c.target, text, Record())
                        : Translate::Process(service, c.target, text, Record()));
    EXPECT_TRUE(answers.empty()) << "the answer must wait for the frame loop";
    Finish(http);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], R"([[["Hallo Welt","Hello world",null,null,1]],null,"en"])");
    EXPECT_EQ(caller.PendingSteps(), 0u);

    std::vector<LocalTranslator::Seen> seen = local.Taken();
    ASSERT_EQ(seen.size(), before + 1);
    const LocalTranslator::Seen& request = seen.back();
    EXPECT_EQ(request.path, "/translate_a/single");
    // The whole set is compared, so an added or repeated parameter fails too: "de&sl=xx&q=evil"
    // has to arrive as one tl value.
    const std::multimap<std::string, std::string> expected = {{"client", "gtx"},
                                                              {"sl", c.source.value_or("auto")},
                                                              {"tl", c.target},
                                                              {"dt", "t"},
                                                              {"q", text}};
    EXPECT_EQ(request.params, expected);
  }
}

TEST_F(TranslateTest, AFailedOrLateAnswerNeverCallsBack) {
  LocalTranslator local;
  struct Case {
    const char* what;
    std::string prefix;
    double timeoutSeconds;
    std::size_t handled;  // requests the server's handlers saw
  };
  // The unknown page is answered by the server without a handler, hence 0. The slow request is
  // recorded before its handler waits, hence 1.
  const Case cases[] = {
      {"the server fails", "/broken", 30, 1},
      {"no such page", "/nothing", 30, 0},
      {"the answer takes too long", "/slow", 0.2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    std::size_t before = local.Taken().size();
    // The timeout belongs to the client's settings, so each case needs a client of its own.
    engine::CurlHttpClient http(Loopback(c.timeoutSeconds));
    caller.Run(Translate::Process({&http, local.Host(c.prefix)}, "en", "de", "hello", Record()));
    Finish(http);
    EXPECT_TRUE(answers.empty());
    // A step left pending would wait on an answer that can no longer come.
    EXPECT_EQ(caller.PendingSteps(), 0u) << "the step ends after a failure";
    EXPECT_EQ(local.Taken().size() - before, c.handled);
    bool logged = false;
    for (const auto& line : log.All()) logged |= line.level == engine::Log::Level::Error;
    EXPECT_TRUE(logged) << "a failure leaves one error line";
  }
}

TEST_F(TranslateTest, WithoutAHostNothingIsSentAndNothingCalledBack) {
  engine::HeadlessHttpClient http;
  struct Case {
    const char* what;
    std::string host;
  };
  const Case cases[] = {
      {"the built-in configuration", engine::Config().GetString("translate.host")},
      {"empty", ""},
      {"only slashes", "//"},
      {"not an address", "translate.example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    EXPECT_EQ(caller.Run(Translate::Process({&http, c.host}, "de", "hello", Record())), 0u)
        << "the step ends at once";
    // Frames run even though the step has ended, to show that nothing was put off until later.
    host.RunFrames(2);
    EXPECT_TRUE(http.Requests().empty());
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(log.Contains("Translation is off: translate.host is not a web address"));
  }
  EXPECT_EQ(
      TranslateService::FromConfig(engine::Config::Parse(R"({"translate.host": ""})", "t"), http)
          .host,
      "");
}

// The caller may go away while the answer is on its way: the answer is then dropped.
TEST_F(TranslateTest, AnAnswerAfterTheCallerStoppedIsDropped) {
  engine::HeadlessHttpClient http;
  caller.Run(Translate::Process({&http, "https://translate.example"}, "de", "hello", Record()));
  // Confirms that the request is really under way before the caller stops; otherwise the empty
  // answers below would prove nothing.
  ASSERT_EQ(http.Waiting(), 1u);
  EXPECT_EQ(http.Requests()[0].url,
            "https://translate.example/translate_a/single?client=gtx&sl=auto&tl=de&dt=t&q=hello");
  // Deactivating the object stops its step, so the answer that follows finds nobody to resume.
  caller.gameObject().SetActive(false);
  http.Respond({200, "[]", ""});
  host.RunFrames(2);
  EXPECT_TRUE(answers.empty());

  // A host written with a closing slash reaches the same path.
  caller.gameObject().SetActive(true);
  // The same component can translate again once it is active, and its request is the second in the
  // client's list.
  caller.Run(Translate::Process({&http, "https://translate.example/"}, "de", "hi", Record()));
  http.Respond({200, "[[\"Hallo\"]]", ""});
  host.RunFrames(2);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], "[[\"Hallo\"]]");
  // Checks the start of the address: a host slash that was kept would give two slashes before the
  // path.
  EXPECT_EQ(http.Requests()[1].url.rfind("https://translate.example/translate_a/single?", 0), 0u);
}

}  // namespace
}  // namespace brisquel
