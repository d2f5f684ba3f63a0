#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Config;

/// The limits of one request. Time-outs lie in (0, 86400] seconds, the cap is positive and
/// maxRedirects may be 0.
struct HttpOptions {
  /// Seconds to establish the connection.
  double connectTimeoutSeconds = 10;
  /// Seconds for the whole request, redirects included.
  double timeoutSeconds = 30;
  /// Longest answer body accepted; a longer one aborts the transfer with an error.
  std::size_t maxAnswerBytes = 1 << 20;
  /// Redirects followed; one more fails the request.
  int maxRedirects = 5;
  /// Extra request headers (name, value). Values may be secrets: they are never logged.
  std::vector<std::pair<std::string, std::string>> headers;
};

/// What a request ended with. `error` is empty exactly when the request completed with a 2xx
/// status; otherwise it says why in a line that holds no part of the address.
struct HttpResult {
  /// The HTTP status of the last answer; 0 when none arrived.
  int status = 0;
  std::string body;
  std::string error;

  bool Ok() const { return error.empty(); }
};

/// The policy and the default limits a client is made with.
struct HttpClientSettings {
  /// Plain http is refused except to 127.0.0.1, ::1 and localhost when this is set.
  bool allowLoopbackHttp = false;
  HttpOptions defaults;

  /// From the "http." entries of the configuration file.
  static HttpClientSettings FromConfig(const Config& config);
};

/// GET requests for the game's online services. Each request gets exactly one callback, run on
/// the main thread by MainThread::Drain, unless the client is destroyed first: then undelivered
/// callbacks are dropped, never called. A failed request writes one error line naming only the
/// host and path, since queries and headers may carry keys. Create, use and destroy a client on
/// the main thread.
class HttpClient {
 public:
  using Callback = std::function<void(const HttpResult&)>;

  virtual ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET request; returns at once. Throws std::logic_error for invalid options.
  void Get(const std::string& url, const HttpOptions& options, Callback callback);
  /// Get with the client's default options.
  void Get(const std::string& url, Callback callback);

  const HttpClientSettings& Settings() const { return settings; }

 protected:
  explicit HttpClient(HttpClientSettings settings);

  /// Carries out a request that passed the address policy. The result goes to Deliver.
  virtual void Send(const std::string& url, const HttpOptions& options, Callback callback) = 0;

  /// Posts the result to the main-thread queue; safe from any thread.
  void Deliver(const std::string& url, HttpResult result, Callback callback) const;

  /// Drops every result not yet run; called first by derived destructors, on the main thread.
  void StopDelivering();

 private:
  HttpClientSettings settings;
  std::shared_ptr<std::atomic<bool>> delivering;
};

}  // namespace engine
