#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Web addresses as the HTTP clients build, check and log them. Stateless.
class HttpUrl {
 public:
  using QueryParts = std::vector<std::pair<std::string, std::string>>;

  /// Percent-encodes every byte except A-Z a-z 0-9 - . _ ~ (a space is %20, "é" is %C3%A9), so
  /// the text can only ever be one query name or value.
  static std::string Escape(std::string_view text);

  /// `base` (a trusted address, with or without a query of its own) followed by the parts as
  /// "name=value" joined with "&", names and values escaped. Any fragment of `base` stays at the
  /// end. Nothing when `base` is not an absolute address.
  static std::optional<std::string> Build(const std::string& base, const QueryParts& parts);

  /// Host and path ("translate.example/translate_a/single"), for log lines: never the query,
  /// the fragment or user information.
  static std::string Describe(const std::string& url);

  /// Scheme, host and port ("https://translate.example:443"), lower case; empty when `url` is
  /// not valid. Two addresses with the same origin reach the same server.
  static std::string Origin(const std::string& url);

  /// Why a request to `url` is refused, or empty when it may be sent: only https addresses,
  /// and plain http to 127.0.0.1, ::1 or localhost when `allowLoopbackHttp` is set.
  static std::string Refusal(const std::string& url, bool allowLoopbackHttp);
};

}  // namespace engine
