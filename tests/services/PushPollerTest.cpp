// Push messages on a desktop: a local inbox folder and a polled server, both on the game's clock;
// bad answers and bad files cost one line each and deliver nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/config/Config.h"
#include "engine/http/CurlHttpClient.h"
#include "services/GameServicesFixture.h"
#include "services/PushPoller.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Checks that the poller turns inbox files and server answers into messages for the game, each
// delivered once, and that bad input costs one error line. The inbox tests write files and move
// the game's clock past the poll interval. The server tests choose an answer mode, call Serve to
// build client and poller, launch, and then wait for the transfer before running frames. The game
// and the poller hold bare pointers to what they use, so a run is ended before either the poller
// or the client is replaced.
void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

class PushPollerTest : public testing::GameServicesFixture {
 protected:
  // Users go before what they use: first the run, then the poller, then the client whose pointer
  // the poller was given.
  void TearDown() override {
    EndRun();
    poller.reset();
    http.reset();
    GameServicesFixture::TearDown();
  }
  // Ends the current run, because the game may still be using the old poller. The reset destroys
  // that one before its successor is constructed; plain assignment would let both exist for a
  // moment. In the inbox tests the client pointer is null, as only Serve creates a client.
  void UsePoller(PushPoller::Settings settings) {
    EndRun();
    poller.reset();
    poller = std::make_unique<PushPoller>(std::move(settings), http.get());
    push = poller.get();
  }
  bool Ready() { return Manager().NOTIFICATION_READY; }
  long Errors() const { return static_cast<long>(ErrorLines().size()); }

  std::unique_ptr<engine::CurlHttpClient> http;
  std::unique_ptr<PushPoller> poller;
};

TEST_F(PushPollerTest, InboxFilesAreMessagesReadOnceOnTheGamesClock) {
  testsupport::TempDir inbox;
  UsePoller({"", "", inbox.path, 10});
  LaunchGame();
  const std::uint64_t pollsAtStart = poller->Polls();
  EXPECT_GE(pollsAtStart, 1u) << "the first look is at start";

  // Two links in one message: the second wins.
  WriteFile(inbox.path / "a.json", R"({"title": "News", "body": "A new board",
      "data": [["HTTP_LINK", "https://a.example/"], ["", "skipped"],
               ["HTTP_LINK", "https://b.example/"]]})");
  // The leading dot marks a file as still being written, so the poller passes over it although it
  // ends in .json.
  WriteFile(inbox.path / ".b.json", R"({"title": "half written"})");
  Advance(9);
  EXPECT_FALSE(Ready()) << "not before the next look";
  // 9 and 2 make 11 seconds, past the 10-second interval but short of a second one, so exactly one
  // more look is expected.
  Advance(2);
  EXPECT_EQ(poller->Polls(), pollsAtStart + 1);
  EXPECT_TRUE(Ready());
  EXPECT_EQ(Manager().TitleText(), "News");
  EXPECT_EQ(Manager().httpLink, "https://b.example/");
  EXPECT_FALSE(fs::exists(inbox.path / "a.json")) << "consumed";
  EXPECT_TRUE(fs::exists(inbox.path / ".b.json")) << "a file being written is left alone";
  Manager().CloseNotification();

  // A file that is not a message is set aside with one line; the game goes on.
  const long before = Errors();
  WriteFile(inbox.path / "c.json", R"({"title": 5})");
  Advance(10);
  EXPECT_EQ(Errors(), before + 1);
  EXPECT_FALSE(Ready());
  // The refused file is kept under a new name, which takes it out of later looks while its content
  // stays available.
  EXPECT_TRUE(fs::exists(inbox.path / "c.json.refused"));
  Advance(10);
  EXPECT_EQ(Errors(), before + 1) << "a refused file is not read again";
  EXPECT_EQ(poller->Delivered(), 1u);
  ExpectTheGameGoesOn();
}

TEST_F(PushPollerTest, WhatAMessageFileMayHold) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Every field may be missing, so an empty object is a message, but a field that is present must
  // have the right type. Data may be an object or a list of pairs; a pair with one element or a
  // value that is not text refuses the whole message, as does a fractional id.
  const Case cases[] = {
      {R"({"title": "T", "body": "B", "opened": true, "data": {"HTTP_LINK": "https://x/"}})", true},
      {R"({"body": "only a body"})", true},
      {R"({})", true},
      {R"([])", false},
      {R"({"opened": "yes"})", false},
      {R"({"data": {"HTTP_LINK": 3}})", false},
      {R"({"data": [["HTTP_LINK"]]})", false},
      {R"({"data": "HTTP_LINK=x"})", false},
      {R"({"id": 1.5})", false},
      {"not json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::holds_alternative<PushPoller::Incoming>(PushPoller::ParseMessage(c.text)), c.ok);
  }
  // The result needs a name of its own, because the message below is a reference into it.
  auto parsed = PushPoller::ParseMessage(R"({"title": "T", "opened": true})");
  const PushMessage& m = std::get<PushPoller::Incoming>(parsed).message;
  EXPECT_EQ(m.title, "T");
  EXPECT_FALSE(m.body.has_value()) << "a missing body leaves the panel's text as it was";
  EXPECT_TRUE(m.opened);
}

// Adds a server whose /push answer follows the mode. SetUp leaves the client and the poller to
// Serve, since the tests want different timeouts.
class PushServerTest : public PushPollerTest {
 protected:
  void SetUp() override {
    PushPollerTest::SetUp();
    local.server.Get("/push", [this](const httplib::Request& request, httplib::Response& response) {
      local.Record(request);
      const std::string good = R"([{"id": 7, "title": "Hello", "body": "Body",
                  "data": {"HTTP_LINK": "https://example.org/x"}}])";
      switch (mode.load()) {
        case Mode::Good:
          response.set_content(good, "application/json");
          break;
        case Mode::Dribble:
          testing::LocalServer::Dribble(response, good);
          break;
        case Mode::Cut:
          // The first 40 characters end inside the text "Body", so neither the message nor the
          // list is closed.
          testing::LocalServer::CutOff(response, good, 40);
          break;
        case Mode::Garbage:
          // Arrives complete as a transfer but stops in the middle of the JSON, unlike the cut
          // answer, where the transfer itself breaks off.
          response.set_content("[{\"id\": 8, \"title\": ", "application/json");
          break;
        case Mode::NoId:
          response.set_content(R"([{"title": "Hello"}])", "application/json");
          break;
        case Mode::Huge: {
          // 52,428,800 spaces, sent in 800 chunks. Spaces are legal before a JSON value, so no
          // early character is a syntax error.
          const std::size_t total = 50u << 20;
          response.set_content_provider(
              total, "application/json",
              [total](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                const std::string chunk(std::min<std::size_t>(1 << 16, total - offset), ' ');
                return sink.write(chunk.data(), chunk.size());
              });
          break;
        }
        case Mode::Hold:
          local.Hold();
          response.set_content("[]", "application/json");
          break;
      }
    });
    local.Start();
  }
  // Ends any current run, so it belongs before LaunchGame. The timeout goes into the JSON through
  // std::to_string, which turns 0.5 into 0.500000.
  void Serve(double timeoutSeconds) {
    auto config =
        engine::Config::Parse(R"({"http": {"allowLoopbackHttp": true, "timeoutSeconds": )" +
                                  std::to_string(timeoutSeconds) + R"(}, "push": {"url": ")" +
                                  local.Url("/push") + R"(", "key": "P-1", "pollSeconds": 30}})",
                              "test");
    EndRun();
    // The old poller has to go here, before its client is replaced; the reset inside UsePoller
    // would come too late.
    poller.reset();
    http = std::make_unique<engine::CurlHttpClient>(engine::HttpClientSettings::FromConfig(config));
    UsePoller(PushPoller::Settings::FromConfig(config, "/nowhere"));
  }
  /// Waits on the transfer, then runs the frame that takes its answer.
  void TakeAnswer() {
    ASSERT_TRUE(http->WaitUntilIdle(20s));
    host->RunFrames(2);
  }

  enum class Mode { Good, Dribble, Cut, Garbage, NoId, Huge, Hold };
  // Written by the test and read by the handler on the server's side.
  std::atomic<Mode> mode{Mode::Good};
  testing::LocalServer local;
};

TEST_F(PushServerTest, AServersMessagesAreShownOnce) {
  Serve(20);
  LaunchGame();
  TakeAnswer();
  EXPECT_TRUE(Ready());
  EXPECT_EQ(Manager().httpLink, "https://example.org/x");
  ASSERT_EQ(local.Seen().size(), 1u);
  // The record is the path, a space and the X-Api-Key header, so this also shows that the
  // configured key was sent.
  EXPECT_EQ(local.Seen()[0], "/push P-1");
  Manager().CloseNotification();
  // The server answers the same message again at the next look.
  Advance(31);
  TakeAnswer();
  // The second request proves that the poller did ask again; the message is held back because id 7
  // was seen before, not because no look took place.
  EXPECT_EQ(local.Seen().size(), 2u);
  EXPECT_FALSE(Ready()) << "a message already shown is not shown again";
  EXPECT_EQ(poller->Delivered(), 1u);
}

TEST_F(PushServerTest, MessagesThatArriveAByteAtATimeAreShownWhole) {
  mode = Mode::Dribble;
  Serve(20);
  const long before = Errors();
  LaunchGame();
  TakeAnswer();
  EXPECT_TRUE(Ready());
  EXPECT_EQ(Manager().httpLink, "https://example.org/x");
  EXPECT_EQ(poller->Delivered(), 1u);
  EXPECT_EQ(Errors(), before);
}

TEST_F(PushServerTest, ABadAnswerCostsOneLineAndDeliversNothing) {
  struct Case {
    const char* name;
    Mode mode;
  };
  const Case cases[] = {
      {"not JSON", Mode::Garbage},
      {"a message without an id", Mode::NoId},
      {"50 MB", Mode::Huge},
      {"cut off before its end", Mode::Cut},
      {"no answer in time", Mode::Hold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the launch, as the first look already happens at start.
    mode = c.mode;
    // Each case gets a new poller, so its delivered count starts at 0 and nothing carries over
    // from the case before.
    Serve(0.5);
    const long before = Errors();
    LaunchGame();
    TakeAnswer();
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_FALSE(Ready());
    EXPECT_EQ(poller->Delivered(), 0u);
    ExpectTheGameGoesOn();
  }
}

}  // namespace
}  // namespace brisquel
