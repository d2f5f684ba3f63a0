/*
 * Builds, checks and describes web addresses without keeping any state. Build, Describe, Origin
 * and Refusal each parse their input afresh through ParseUrl and report a failure in their own
 * form: nothing, a placeholder, an empty string or a reason. The parsed handle only answers
 * questions about an address; the text Build returns is cut and joined from the base itself.
 */
#include "engine/http/HttpUrl.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// The address split by libcurl's own parser, so that what is checked is what is fetched.
UrlHandle ParseUrl(const std::string& url) {
  UrlHandle handle(curl_url());
  // With flags of 0 libcurl does not guess a scheme, so "a.example/p" fails here instead of
  // becoming an http address.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return nullptr;
  }
  return handle;
}

std::optional<std::string> Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
  // Copied because libcurl's string has to go back through curl_free.
  std::string out = text;
  curl_free(text);
  return out;
}

std::string Lower(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsLoopback(const std::string& host) {
  const std::string h = Lower(host);
  // libcurl returns an IPv6 host inside its brackets. Whole names are compared, so
  // "localhost.example" does not match.
  return h == "127.0.0.1" || h == "localhost" || h == "[::1]";
}

}  // namespace

std::string HttpUrl::Escape(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  // Room for the worst case, in which each byte becomes three characters.
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first: '/' is 0x2F, so the digits are HEX[2] and HEX[15], giving "%2F".
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    }
  }
  return out;
}

std::optional<std::string> HttpUrl::Build(const std::string& base, const QueryParts& parts) {
  if (!ParseUrl(base)) return std::nullopt;
  std::string query;
  for (const auto& [name, value] : parts) {
    if (!query.empty()) query += '&';
    query += Escape(name) + "=" + Escape(value);
  }
  // Assembled here rather than by libcurl, which rewrites the escapes of the base.
  const std::size_t hash = base.find('#');
  std::string out = base.substr(0, hash);
  if (!query.empty()) {
    const std::size_t question = out.find('?');
    if (question == std::string::npos) {
      out += '?';
    } else if (out.back() != '?' && out.back() != '&') {
      out += '&';
    }
    out += query;
  }
  if (hash != std::string::npos) out += base.substr(hash);
  return out;
}

std::string HttpUrl::Describe(const std::string& url) {
  UrlHandle parsed = ParseUrl(url);
  if (!parsed) return "(not a valid web address)";
  return Part(parsed.get(), CURLUPART_HOST).value_or("") +
         Part(parsed.get(), CURLUPART_PATH).value_or("");
}

std::string HttpUrl::Origin(const std::string& url) {
  UrlHandle parsed = ParseUrl(url);
  if (!parsed) return "";
  char* port = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) != CURLUE_OK) {
    return "";
  }
  std::string origin = Lower(Part(parsed.get(), CURLUPART_SCHEME).value_or("") + "://" +
                             Part(parsed.get(), CURLUPART_HOST).value_or("") + ":" + port);
  curl_free(port);
  return origin;
}

std::string HttpUrl::Refusal(const std::string& url, bool allowLoopbackHttp) {
  UrlHandle parsed = ParseUrl(url);
  if (!parsed) return "not a valid web address";
  const std::string scheme = Lower(Part(parsed.get(), CURLUPART_SCHEME).value_or(""));
  if (scheme == "https") return "";
  if (scheme == "http" && allowLoopbackHttp) {
    // The host decides only for http; https has already passed above, whatever its host.
    if (IsLoopback(Part(parsed.get(), CURLUPART_HOST).value_or(""))) return "";
    return "refused: plain http goes only to 127.0.0.1, ::1 or localhost";
  }
  return "refused: only https addresses are fetched";
}

}  // namespace engine
