/*
 * Drives the HTTP client against a real server on the loopback address, whose routes answer,
 * redirect, stall, trickle or break off. A request runs on the client's worker, which posts its
 * result to the main-thread queue; the callback runs only when the test drains that queue. Most
 * tests therefore ask, wait until the client is idle, drain, and then look at the recorded
 * outcome, the log lines and the requests the server saw. The queue is shared by the whole
 * process, so it is cleared before and after each test.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/config/Config.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/http/HttpUrl.h"
#include "support/LocalServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Far longer than any request here takes; reaching it means the client hung.
constexpr auto IDLE_LIMIT = 20s;

using brisquel::testing::LocalServer;

// An answer of a few dozen bytes, as the services' documents are.
constexpr const char* kDocument = R"({"AIControl": "1", "EquipmentMode": "0", "n": 12345})";

// What a callback left behind. The count is kept apart from the result so that a callback run
// twice, or not at all, shows up.
struct Outcome {
  int calls = 0;
  HttpResult result;
  std::thread::id thread;
};

// The callback refers to the outcome by reference, so the outcome must outlive the last drain that
// could run it.
HttpClient::Callback Record(Outcome& outcome) {
  return [&outcome](const HttpResult& result) {
    ++outcome.calls;
    outcome.result = result;
    outcome.thread = std::this_thread::get_id();
  };
}

// The local server speaks plain http, which the client refuses without this flag.
HttpClientSettings Loopback() {
  HttpClientSettings settings;
  settings.allowLoopbackHttp = true;
  return settings;
}

// Gathers the text of error lines alone, in order, so that a test can compare the whole list and
// so catch extra lines as well as missing ones.
std::vector<std::string> ErrorLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.All()) {
    if (line.level == Log::Level::Error) out.push_back(line.text);
  }
  return out;
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A callback left in the queue by an earlier test would otherwise run in this one's drain,
    // with references to locals that are gone.
    MainThread::Clear();
    local.server.Get("/translate_a/single",
                     [this](const httplib::Request& request, httplib::Response& response) {
                       // Only routes that call Record show up in Taken; /hold, /bytes and the
                       // broken answers leave no trace there.
                       local.Record(request);
                       response.set_content("[[\"Hallo\"]]", "application/json");
                     });
    // /hop/N redirects N times before it answers: /hop/3 goes through 2, 1 and 0, which makes four
    // requests and three redirects.
    local.server.Get(R"(/hop/(\d+))",
                     [this](const httplib::Request& request, httplib::Response& response) {
                       local.Record(request);
                       int left = std::stoi(request.matches[1]);
                       if (left == 0) {
                         response.set_content("end", "text/plain");
                       } else {
                         response.set_redirect("/hop/" + std::to_string(left - 1));
                       }
                     });
    // Redirects to whatever the "to" parameter names. The server decodes the parameter, so a test
    // has to escape the target when it builds the URL.
    local.server.Get("/away", [this](const httplib::Request& request, httplib::Response& response) {
      local.Record(request);
      response.set_redirect(request.get_param_value("to"));
    });
    local.server.Get("/hold", [this](const httplib::Request&, httplib::Response& response) {
      local.Hold();
      response.set_content("late", "text/plain");
    });
    local.server.Get(
        R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
          response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
        });
    // Sends chunks without an announced length for as long as the client reads. Once the
    // connection is closed, write returns false, and passing that on ends the handler.
    local.server.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        const std::string chunk(4096, 'x');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    local.server.Get("/dribble", [](const httplib::Request&, httplib::Response& response) {
      LocalServer::Dribble(response, kDocument);
    });
    local.server.Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
      LocalServer::Dribble(response, std::string(1000, 'x'), 20ms);
    });
    local.server.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
      LocalServer::CutOff(response, kDocument, 20);
    });
    local.server.Get("/cut-chunked", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/json",
                                            [](std::size_t offset, httplib::DataSink& sink) {
                                              // The first call, at offset 0, sends 20 bytes; the
                                              // next comes at offset 20 and returns false, which
                                              // ends the connection without the closing chunk. The
                                              // client can recognise the cut only by that missing
                                              // chunk, as no length was announced.
                                              if (offset > 0) return false;
                                              return sink.write(kDocument, 20);
                                            });
    });
    local.server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("no such page", "text/plain");
    });
    // Starts last, when every route is in place, so the table of handlers isn't changed while the
    // server reads it.
    local.Start();
  }
  void TearDown() override { MainThread::Clear(); }

  /// Waits for the worker to post every result, then runs them as the frame loop would.
  static void Finish(CurlHttpClient& client) {
    // A failed ASSERT leaves only this function, not the calling test. The drain is then skipped,
    // and the caller goes on to find an outcome with no calls.
    ASSERT_TRUE(client.WaitUntilIdle(IDLE_LIMIT));
    MainThread::Drain();
  }

  LocalServer local;
};

TEST_F(CurlHttpClientTest, PathAndEveryEscapedQueryPartArriveExactly) {
  // Each awkward part would change the query if it were pasted in raw: "de&sl=xx" would add a
  // second sl, "#" would cut off the rest, and the literal "%20" would arrive as a space.
  const HttpUrl::QueryParts parts = {
      {"client", "gtx"},
      {"sl", "auto"},
      {"tl", "de&sl=xx"},
      {"dt", "t"},
      {"q", "a&b=c#d e+f/g?h%20 é 日本語"},
      {"k&x=", "="},
  };
  std::optional<std::string> url = HttpUrl::Build(local.Url("/translate_a/single"), parts);
  ASSERT_TRUE(url);
  CurlHttpClient client(Loopback());
  Outcome outcome;
  client.Get(*url, Record(outcome));
  // Waits without Finish, because the next check needs the moment when the result is posted but
  // not yet drained.
  ASSERT_TRUE(client.WaitUntilIdle(IDLE_LIMIT));
  EXPECT_EQ(outcome.calls, 0) << "ran before the main-thread queue was pumped";
  EXPECT_EQ(MainThread::Drain(), 1u);
  ASSERT_EQ(outcome.calls, 1);
  // The callback has to run on the thread that drains the queue, not on the worker that did the
  // transfer.
  EXPECT_EQ(outcome.thread, std::this_thread::get_id());
  EXPECT_TRUE(outcome.result.Ok()) << outcome.result.error;
  EXPECT_EQ(outcome.result.status, 200);
  EXPECT_EQ(outcome.result.body, "[[\"Hallo\"]]");

  std::vector<LocalServer::Request> seen = local.Taken();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/translate_a/single");
  // Compares the number of parameters as well as their values, since a leaked "&" could leave
  // every expected value in place and still add one.
  EXPECT_EQ(seen[0].params.size(), parts.size()) << "a part added or lost a parameter";
  for (const auto& [name, value] : parts) {
    ASSERT_EQ(seen[0].params.count(name), 1u) << name;
    EXPECT_EQ(seen[0].params.find(name)->second, value) << name;
  }
}

TEST_F(CurlHttpClientTest, RefusedConnectionGivesOneErrorAndALineWithoutTheQuery) {
  // A socket bound but not listening: connections to it are refused.
  int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  // Zero-initialising leaves the port at 0, which asks the system for any free one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  // Reads back the port that bind picked. The socket stays open until the request is over, so no
  // other process can start listening there meanwhile.
  ASSERT_EQ(::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url =
      "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api/v1?key=SECRET-Q";

  LogCapture log;
  Outcome outcome;
  {
    CurlHttpClient client(Loopback());
    HttpOptions options;
    options.headers = {{"X-Key", "SECRET-H"}};
    client.Get(url, options, Record(outcome));
    Finish(client);
    // A second drain would deliver a duplicate, which the count of 1 below would catch.
    MainThread::Drain();
  }
  ::close(sock);
  EXPECT_EQ(outcome.calls, 1);
  // Status 0 stands for no answer at all, as against an error status sent by a server.
  EXPECT_EQ(outcome.result.status, 0);
  EXPECT_EQ(outcome.result.error, "Couldn't connect to server");
  // The line leaves out the port, the query and the headers, so neither secret used above can
  // appear in it.
  EXPECT_EQ(ErrorLines(log), std::vector<std::string>{
                                 "HTTP GET 127.0.0.1/api/v1 failed: Couldn't connect to server"});
}

TEST_F(CurlHttpClientTest, SlowServerTimesOut) {
  CurlHttpClient client(Loopback());
  HttpOptions options;
  options.timeoutSeconds = 0.2;
  Outcome outcome;
  client.Get(local.Url("/hold"), options, Record(outcome));
  Finish(client);
  // Lets the handler that is still waiting in Hold finish; the client gave up on it after 0.2 s.
  local.ReleaseAll();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.result.error, "timed out");
  EXPECT_EQ(outcome.result.body, "");
}

TEST_F(CurlHttpClientTest, AnswersPastTheSizeCapAreCutOff) {
  struct Case {
    const char* path;
    std::string error;
    std::size_t bodySize;
  };
  // The cap is inclusive: 1000 bytes pass and 1001 fail. A failed answer gives an empty body
  // rather than its first 1000 bytes.
  const Case cases[] = {
      {"/bytes/1000", "", 1000},
      {"/bytes/1001", "answer larger than 1000 bytes", 0},
      {"/bytes/100000", "answer larger than 1000 bytes", 0},
      // No announced length: the transfer itself must stop.
      {"/endless", "answer larger than 1000 bytes", 0},
  };
  // One client serves all the cases, so a transfer that was cut off must not spoil the next one.
  CurlHttpClient client(Loopback());
  HttpOptions options;
  options.maxAnswerBytes = 1000;
  for (const Case& c : cases) {
    Outcome outcome;
    client.Get(local.Url(c.path), options, Record(outcome));
    Finish(client);
    EXPECT_EQ(outcome.calls, 1) << c.path;
    EXPECT_EQ(outcome.result.error, c.error) << c.path;
    EXPECT_EQ(outcome.result.body.size(), c.bodySize) << c.path;
  }
}

TEST_F(CurlHttpClientTest, AnswersInPiecesArriveWholeAndCutOrStalledOnesFailWithOneLine) {
  struct Case {
    const char* path;
    double timeoutSeconds;
    std::string error;
    std::string body;
  };
  // The cases that should end by themselves get 20 s, so a time-out can't pass for the expected
  // result; those that should time out get 0.3 s. The cut answers do deliver 20 bytes, yet the
  // body must stay empty.
  const Case cases[] = {
      {"/dribble", 20, "", kDocument},
      // Bytes keep coming, but never the whole answer within the time allowed.
      {"/trickle", 0.3, "timed out", ""},
      {"/cut", 20, "answer cut off before its end", ""},
      {"/cut-chunked", 20, "answer cut off before its end", ""},
      {"/hold", 0.3, "timed out", ""},
  };
  CurlHttpClient client(Loopback());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Made afresh for each case, so the comparison below sees that case's lines alone.
    LogCapture log;
    HttpOptions options;
    options.timeoutSeconds = c.timeoutSeconds;
    Outcome outcome;
    client.Get(local.Url(c.path), options, Record(outcome));
    Finish(client);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.result.error, c.error);
    EXPECT_EQ(outcome.result.body, c.body);
    if (c.error.empty()) {
      EXPECT_EQ(outcome.result.status, 200);
      EXPECT_TRUE(ErrorLines(log).empty());
    } else {
      // Comparing whole vectors demands exactly one line, with nothing from a retry or a second
      // report.
      EXPECT_EQ(ErrorLines(log),
                std::vector<std::string>{"HTTP GET 127.0.0.1" + std::string(c.path) +
                                         " failed: " + c.error});
    }
  }
  local.ReleaseAll();
}

TEST_F(CurlHttpClientTest, PlainHttpIsRefusedUnlessLoopbackIsAllowed) {
  struct Case {
    const char* name;
    bool allowLoopbackHttp;
    std::string url;
  };
  const Case cases[] = {
      {"loopback, not allowed", false, local.Url("/hop/0")},
      {"localhost, not allowed", false, local.Url("/hop/0", "localhost")},
      // 192.0.2.1 is reserved for documentation; nothing must be sent there anyway.
      {"other host, allowed", true, "http://192.0.2.1/hop/0"},
  };
  for (const Case& c : cases) {
    HttpClientSettings settings;
    settings.allowLoopbackHttp = c.allowLoopbackHttp;
    CurlHttpClient client(settings);
    Outcome outcome;
    client.Get(c.url, Record(outcome));
    Finish(client);
    EXPECT_EQ(outcome.calls, 1) << c.name;
    // Only the prefix is compared, as the reason after it may differ from case to case.
    EXPECT_EQ(outcome.result.error.rfind("refused:", 0), 0u)
        << c.name << ": " << outcome.result.error;
  }
  // /hop/0 records each request it gets, so an empty list proves that the refusals on loopback
  // came before anything was sent.
  EXPECT_TRUE(local.Taken().empty());
}

TEST_F(CurlHttpClientTest, RedirectsAreLimitedAndChecked) {
  struct Case {
    const char* name;
    std::string url;
    std::string error;
    std::string body;
  };
  // Escaped so that the whole address travels as the single value of "to".
  const std::string elsewhere = HttpUrl::Escape("http://192.0.2.1/x");
  // With a limit of 3, /hop/3 uses up its redirects and still gets "end", while /hop/4 fails at
  // the fourth. The last case shows that the rule on plain http is applied again to a redirect's
  // target, not just to the first URL.
  const Case cases[] = {
      {"three hops", local.Url("/hop/3"), "", "end"},
      {"four hops", local.Url("/hop/4"), "more than 3 redirects", ""},
      {"to plain http elsewhere", local.Url("/away?to=" + elsewhere),
       "redirect refused: plain http goes only to 127.0.0.1, ::1 or localhost", ""},
  };
  CurlHttpClient client(Loopback());
  HttpOptions options;
  options.maxRedirects = 3;
  for (const Case& c : cases) {
    Outcome outcome;
    client.Get(c.url, options, Record(outcome));
    Finish(client);
    EXPECT_EQ(outcome.calls, 1) << c.name;
    EXPECT_EQ(outcome.result.error, c.error) << c.name;
    EXPECT_EQ(outcome.result.body, c.body) << c.name;
  }
}

TEST_F(CurlHttpClientTest, HeadersGoOnlyToTheServerNamed) {
  CurlHttpClient client(Loopback());
  HttpOptions options;
  options.headers = {{"X-Key", "k1"}};
  Outcome sameServer;
  client.Get(local.Url("/hop/1"), options, Record(sameServer));
  Outcome otherName;
  // The same server under another name. Since only the name differs, this shows that headers are
  // held back by host name and not by the address reached.
  const std::string there = HttpUrl::Escape(local.Url("/hop/0", "localhost"));
  client.Get(local.Url("/away?to=" + there), options, Record(otherName));
  Finish(client);
  EXPECT_TRUE(sameServer.result.Ok()) << sameServer.result.error;
  EXPECT_TRUE(otherName.result.Ok()) << otherName.result.error;
  std::vector<LocalServer::Request> seen = local.Taken();
  // Two requests of two steps each: /hop/1 and /hop/0, then /away and /hop/0 by way of localhost.
  // The indexes below rely on the client handling them in the order they were asked for.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].Header("X-Key"), "k1");
  EXPECT_EQ(seen[1].Header("X-Key"), "k1");
  EXPECT_EQ(seen[2].Header("X-Key"), "k1");
  EXPECT_EQ(seen[3].Header("X-Key"), "") << "the key followed a redirect to another server";
}

TEST_F(CurlHttpClientTest, ErrorStatusIsAFailureWithItsBody) {
  CurlHttpClient client(Loopback());
  LogCapture log;
  Outcome outcome;
  client.Get(local.Url("/missing?key=SECRET"), Record(outcome));
  Finish(client);
  EXPECT_EQ(outcome.result.status, 404);
  EXPECT_EQ(outcome.result.error, "HTTP status 404");
  // Unlike a cut or late answer, an error status keeps its body, because the answer did arrive
  // whole.
  EXPECT_EQ(outcome.result.body, "no such page");
  EXPECT_EQ(ErrorLines(log),
            std::vector<std::string>{"HTTP GET 127.0.0.1/missing failed: HTTP status 404"});
}

TEST_F(CurlHttpClientTest, BadRequestsAreRefusedBeforeSending) {
  CurlHttpClient client(Loopback());
  HttpOptions injected;
  // The line break inside the value would start a second header of its own if it were sent as it
  // stands.
  injected.headers = {{"X-Key", "k\r\nX-Other: 1"}};
  Outcome outcome;
  client.Get(local.Url("/hop/0"), injected, Record(outcome));
  Finish(client);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.result.error.rfind("refused:", 0), 0u) << outcome.result.error;
  EXPECT_TRUE(local.Taken().empty());

  using Spoil = void (*)(HttpOptions&);
  // Each entry spoils one field of otherwise default options. 1e300 is positive and finite, so a
  // check of the sign alone would let it through.
  const Spoil spoilers[] = {
      [](HttpOptions& o) { o.timeoutSeconds = 0; },
      [](HttpOptions& o) { o.timeoutSeconds = 1e300; },
      [](HttpOptions& o) { o.connectTimeoutSeconds = -1; },
      [](HttpOptions& o) { o.maxAnswerBytes = 0; },
      [](HttpOptions& o) { o.maxRedirects = -1; },
  };
  for (Spoil spoil : spoilers) {
    HttpOptions options;
    spoil(options);
    // Options out of range throw from Get itself, whereas the bad header above is reported through
    // the callback. The empty callback is enough here, as no request is made.
    EXPECT_THROW(client.Get(local.Url("/hop/0"), options, {}), std::logic_error);
  }
}

TEST_F(CurlHttpClientTest, ShutdownAbortsAndDropsEveryUndeliveredCallback) {
  // Each callback below holds a copy of this pointer, so its use count tells whether any of them
  // is still alive.
  auto token = std::make_shared<int>(0);
  Outcome posted;
  Outcome inFlight;
  Outcome queued;
  {
    CurlHttpClient client(Loopback());
    HttpOptions patient;
    patient.timeoutSeconds = 600;
    client.Get(local.Url("/hop/0"), [&posted, token](const HttpResult& r) {
      posted.result = r;
      ++posted.calls;
    });
    // Idle but not drained: the first result now waits in the main-thread queue, the first of
    // three stages at which shutdown can find a callback.
    ASSERT_TRUE(client.WaitUntilIdle(IDLE_LIMIT));
    client.Get(local.Url("/hold"), patient,
               [&inFlight, token](const HttpResult&) { ++inFlight.calls; });
    client.Get(local.Url("/hop/0"), patient,
               [&queued, token](const HttpResult&) { ++queued.calls; });
    // Without this wait the client could be destroyed before the held request reached the server,
    // and the case of a transfer under way would go untested.
    local.WaitUntilHolding();
    // Leaving the scope must not wait out the 600 s time-out.
  }
  local.ReleaseAll();
  // Drains after the client is gone: whatever is still in the queue must not call back on its
  // behalf.
  MainThread::Drain();
  EXPECT_EQ(posted.calls, 0);
  EXPECT_EQ(inFlight.calls, 0);
  EXPECT_EQ(queued.calls, 0);
  // Only the test's own copy may remain. A higher count would mean that a callback, with its
  // references to locals, was still stored somewhere.
  EXPECT_EQ(token.use_count(), 1) << "a dropped callback was kept alive";
}

TEST_F(CurlHttpClientTest, SettingsComeFromTheConfiguration) {
  Config config = Config::Parse(R"({"http": {"allowLoopbackHttp": true, "timeoutSeconds": 2.5,
      "connectTimeoutSeconds": 1, "maxAnswerBytes": 77, "maxRedirects": 0}})",
                                "test");
  // A redirect limit of 0 is a valid setting and must arrive as 0, not be taken for a missing
  // value.
  HttpClientSettings settings = HttpClientSettings::FromConfig(config);
  EXPECT_TRUE(settings.allowLoopbackHttp);
  EXPECT_EQ(settings.defaults.timeoutSeconds, 2.5);
  EXPECT_EQ(settings.defaults.connectTimeoutSeconds, 1.0);
  EXPECT_EQ(settings.defaults.maxAnswerBytes, 77u);
  EXPECT_EQ(settings.defaults.maxRedirects, 0);

  CurlHttpClient client(settings);
  Outcome outcome;
  // No options are passed, so the configured defaults have to apply: 78 bytes is one more than the
  // cap of 77.
  client.Get(local.Url("/bytes/78"), Record(outcome));
  Finish(client);
  EXPECT_EQ(outcome.result.error, "answer larger than 77 bytes");
}

}  // namespace
}  // namespace engine
