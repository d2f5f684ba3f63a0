#pragma once

#include <chrono>
#include <memory>

#include "engine/http/HttpClient.h"

namespace engine {

/// The real HTTP client: libcurl on one worker thread of its own that takes requests one at a
/// time from a queue. Destroying the client aborts the transfer under way, drops the requests
/// still queued and every result not yet run, and joins the worker. Owned by whoever starts the
/// online services; lives on the main thread.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpClientSettings settings = {});
  ~CurlHttpClient() override;

  /// Blocks until every request made so far has its result posted to the main-thread queue,
  /// or `limit` has passed; true when the queue is done. For tests and orderly shutdown.
  bool WaitUntilIdle(std::chrono::milliseconds limit);

 private:
  void Send(const std::string& url, const HttpOptions& options, Callback callback) override;
  void Run();

  struct Worker;
  std::unique_ptr<Worker> worker;
};

}  // namespace engine
