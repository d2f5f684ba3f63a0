#pragma once

#include <curl/curl.h>

#include <atomic>
#include <optional>
#include <string>

#include "engine/http/HttpClient.h"

namespace engine {

/// One GET request on the worker of CurlHttpClient, redirects followed by hand so that each hop
/// passes the address policy and keys in headers never reach another server.
class CurlTransfer {
 public:
  /// Runs the request on `multi` (no other transfer on it); nothing when `stop` was raised first.
  static std::optional<HttpResult> Run(CURLM* multi, const std::string& url,
                                       const HttpOptions& options, bool allowLoopbackHttp,
                                       const std::atomic<bool>& stop);
};

}  // namespace engine
