#pragma once

#include <deque>
#include <vector>

#include "engine/http/HttpClient.h"

namespace engine {

/// The HTTP client of tests and scripts: sends nothing, records every request that passes the
/// address policy, and answers them in order with the responses it is given. Answers reach the
/// callbacks through the main-thread queue, as the real client's do; refusals are the real
/// client's too.
class HeadlessHttpClient final : public HttpClient {
 public:
  struct Request {
    std::string url;
    HttpOptions options;
  };

  explicit HeadlessHttpClient(HttpClientSettings settings = {});
  ~HeadlessHttpClient() override;

  /// Answers the oldest request still waiting, or else the next one to come. A status outside
  /// 200-299 with no error text gets "HTTP status N", as from the real client.
  void Respond(HttpResult result);
  /// Every request sent so far, oldest first.
  const std::vector<Request>& Requests() const { return requests; }
  /// Requests that have no answer yet.
  std::size_t Waiting() const { return waiting.size(); }

 private:
  struct Pending {
    std::string url;
    Callback callback;
  };
  void Send(const std::string& url, const HttpOptions& options, Callback callback) override;

  std::vector<Request> requests;
  std::deque<Pending> waiting;
  std::deque<HttpResult> answers;
};

}  // namespace engine
