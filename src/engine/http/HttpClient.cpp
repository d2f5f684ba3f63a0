/*
 * Checks each GET request before a derived client sends it, and brings each result back to the
 * main thread. Get throws for invalid limits, turns a refused address or header into a failed
 * result, and otherwise calls Send. Both paths end in Deliver, so a refusal also reaches the
 * callback later through the queue, not from inside Get.
 */
#include "engine/http/HttpClient.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/config/Config.h"
#include "engine/http/HttpUrl.h"

namespace engine {

namespace {

bool ValidHeaderText(const std::string& text) {
  // The explicit length 3 keeps the NUL in the search set; without it the string would end before
  // that character.
  return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// A line break in a header would start a header of the caller's choosing.
bool ValidHeaders(const HttpOptions& options) {
  for (const auto& [name, value] : options.headers) {
    if (name.empty() || name.find_first_of(": \t") != std::string::npos || !ValidHeaderText(name) ||
        !ValidHeaderText(value)) {
      return false;
    }
  }
  return true;
}

}  // namespace

HttpClientSettings HttpClientSettings::FromConfig(const Config& config) {
  HttpClientSettings settings;
  settings.allowLoopbackHttp = config.GetBool("http.allowLoopbackHttp");
  settings.defaults.connectTimeoutSeconds = config.GetDouble("http.connectTimeoutSeconds");
  settings.defaults.timeoutSeconds = config.GetDouble("http.timeoutSeconds");
  settings.defaults.maxAnswerBytes = static_cast<std::size_t>(config.GetInt("http.maxAnswerBytes"));
  settings.defaults.maxRedirects = static_cast<int>(config.GetInt("http.maxRedirects"));
  return settings;
}

// The flag is shared because posted results can outlive the client: each holds its own reference
// and can still read it after destruction.
HttpClient::HttpClient(HttpClientSettings settings)
    : settings(std::move(settings)), delivering(std::make_shared<std::atomic<bool>>(true)) {}

HttpClient::~HttpClient() {
  StopDelivering();
}

void HttpClient::Get(const std::string& url, Callback callback) {
  Get(url, settings.defaults, std::move(callback));
}

void HttpClient::Get(const std::string& url, const HttpOptions& options, Callback callback) {
  // A day is far beyond any request; more would overflow the clock.
  constexpr double LONGEST = 86400;
  // Written as negated ranges so that NaN, which fails every comparison, is rejected too.
  if (!(options.connectTimeoutSeconds > 0 && options.connectTimeoutSeconds <= LONGEST) ||
      !(options.timeoutSeconds > 0 && options.timeoutSeconds <= LONGEST) ||
      options.maxAnswerBytes == 0 || options.maxRedirects < 0) {
    throw std::logic_error("Invalid HttpOptions");
  }
  std::string refusal = HttpUrl::Refusal(url, settings.allowLoopbackHttp);
  if (refusal.empty() && !ValidHeaders(options)) {
    refusal = "refused: a header name or value holds a line break or is empty";
  }
  if (!refusal.empty()) {
    Deliver(url, HttpResult{0, "", refusal}, std::move(callback));
    return;
  }
  Send(url, options, std::move(callback));
}

void HttpClient::Deliver(const std::string& url, HttpResult result, Callback callback) const {
  // Described here, before posting, and only for failures, since a success logs nothing.
  std::string where = result.Ok() ? std::string() : HttpUrl::Describe(url);
  MainThread::Post([delivering = delivering, where = std::move(where), result = std::move(result),
                    callback = std::move(callback)] {
    // Tested when the result runs, not when it is posted, so results already queued are dropped as
    // well, without a log line.
    if (!delivering->load()) return;
    // Logged here on the main thread: the log's sinks are not thread-safe.
    if (!result.Ok()) Log::Error("HTTP GET " + where + " failed: " + result.error);
    if (callback) callback(result);
  });
}

void HttpClient::StopDelivering() {
  delivering->store(false);
}

}  // namespace engine
