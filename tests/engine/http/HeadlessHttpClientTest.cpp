/*
 * Pairs canned answers with requests and checks what reaches the callbacks. Respond supplies an
 * answer, Get a request, and a matched pair becomes a callback that waits until MainThread::Drain
 * runs it, so the tests drain before they look at results. The main thread queue is reached
 * through static calls and outlives any one client, which is why the fixture clears it around each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/http/HeadlessHttpClient.h"

namespace engine {
namespace {

class HeadlessHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }

  // The callback holds a pointer to the fixture, so it must not run after the test object is gone;
  // TearDown drops whatever is still queued.
  HttpClient::Callback Collect() {
    return [this](const HttpResult& result) { answers.push_back(result); };
  }
  std::vector<HttpResult> answers;
};

TEST_F(HeadlessHttpClientTest, AnswersRequestsInOrderOnlyWhenThePumpRuns) {
  HeadlessHttpClient client;
  client.Respond({200, "first", ""});
  client.Get("https://a.example/one", Collect());
  client.Get("https://a.example/two?key=k", Collect());
  client.Get("https://a.example/three", Collect());
  // The first Get took the answer that was already there, so 3 - 1 = 2 requests wait.
  EXPECT_EQ(client.Waiting(), 2u);
  // Goes to the oldest waiting request, "two", and leaves "three" for the 503 below.
  client.Respond({200, "second", ""});
  EXPECT_TRUE(answers.empty());
  MainThread::Drain();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].body, "first");
  EXPECT_EQ(answers[1].body, "second");

  LogCapture log;
  client.Respond({503, "busy", ""});
  MainThread::Drain();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].error, "HTTP status 503");
  EXPECT_TRUE(log.Contains("HTTP GET a.example/three failed: HTTP status 503"));

  ASSERT_EQ(client.Requests().size(), 3u);
  EXPECT_EQ(client.Requests()[1].url, "https://a.example/two?key=k");
  EXPECT_EQ(client.Requests()[1].options.timeoutSeconds, client.Settings().defaults.timeoutSeconds);
  EXPECT_EQ(client.Waiting(), 0u);
}

TEST_F(HeadlessHttpClientTest, RefusesWhatTheRealClientRefuses) {
  HeadlessHttpClient client;
  // A ready 200 shows that the address is checked first: the request still ends in an error and is
  // not recorded.
  client.Respond({200, "never used", ""});
  client.Get("http://127.0.0.1:8080/a", Collect());
  MainThread::Drain();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].error, "refused: only https addresses are fetched");
  EXPECT_TRUE(client.Requests().empty());

  HttpClientSettings loopback;
  loopback.allowLoopbackHttp = true;
  HeadlessHttpClient local(loopback);
  local.Respond({200, "ok", ""});
  local.Get("http://127.0.0.1:8080/a", Collect());
  MainThread::Drain();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[1].Ok());
}

TEST_F(HeadlessHttpClientTest, DestroyedClientRunsNoCallback) {
  // Each lambda copies the token, so a use count of 1 at the end proves that both callbacks were
  // destroyed, not merely skipped.
  auto token = std::make_shared<int>(0);
  int calls = 0;
  {
    HeadlessHttpClient client;
    // One answer for two requests: at destruction the first is already answered and the second
    // still waits, so both states are covered.
    client.Respond({200, "posted", ""});
    client.Get("https://a.example/", [&calls, token](const HttpResult&) { ++calls; });
    client.Get("https://a.example/", [&calls, token](const HttpResult&) { ++calls; });
  }
  MainThread::Drain();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace engine
