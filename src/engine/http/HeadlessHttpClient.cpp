/*
 * Stands in for the network by pairing requests with supplied answers, first come first served.
 * Whichever side arrives first waits in its own queue, so at most one of the two queues holds
 * anything at a time.
 */
#include "engine/http/HeadlessHttpClient.h"

namespace engine {

HeadlessHttpClient::HeadlessHttpClient(HttpClientSettings settings)
    : HttpClient(std::move(settings)) {}

HeadlessHttpClient::~HeadlessHttpClient() {
  StopDelivering();
}

void HeadlessHttpClient::Respond(HttpResult result) {
  // As from the real client: an answer that is not 2xx is an error.
  if (result.error.empty() && (result.status < 200 || result.status >= 300)) {
    result.error = "HTTP status " + std::to_string(result.status);
  }
  if (waiting.empty()) {
    answers.push_back(std::move(result));
    return;
  }
  Pending pending = std::move(waiting.front());
  waiting.pop_front();
  Deliver(pending.url, std::move(result), std::move(pending.callback));
}

void HeadlessHttpClient::Send(const std::string& url, const HttpOptions& options,
                              Callback callback) {
  // Recorded whether or not an answer is ready, so the list also covers requests still waiting.
  requests.push_back({url, options});
  if (answers.empty()) {
    waiting.push_back({url, std::move(callback)});
    return;
  }
  HttpResult result = std::move(answers.front());
  answers.pop_front();
  Deliver(url, std::move(result), std::move(callback));
}

}  // namespace engine
