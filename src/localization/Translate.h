#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Step.h"

namespace engine {
class Config;
class HttpClient;
}  // namespace engine

namespace brisquel {

/// Where translation requests go: the HTTP client of the run and the service's scheme and host,
/// from "translate.host" of the configuration file. With no host, translation is off.
struct TranslateService {
  engine::HttpClient* http = nullptr;
  std::string host;

  static TranslateService FromConfig(const engine::Config& config, engine::HttpClient& http);
};

/// Asks the web translation service to translate a text. Each Process is a timed step that the
/// caller starts (Component::StartStep) and that waits, frame by frame, for the answer: after a
/// successful answer the callback gets its body (the service's JSON) once, on the main thread;
/// after any failure it is never called. Stateless.
class Translate {
 public:
  static constexpr const char* kPath = "/translate_a/single";
  using Callback = std::function<void(const std::string&)>;

  /// Translates from the language the service detects.
  static engine::Step Process(TranslateService service, std::string targetLang,
                              std::string sourceText, Callback callback);
  static engine::Step Process(TranslateService service, std::string sourceLang,
                              std::string targetLang, std::string sourceText, Callback callback);

  /// The request's address, every query part escaped so that neither the text nor a language
  /// code can add a parameter; nothing when `host` is empty or not an absolute address.
  static std::optional<std::string> RequestUrl(const std::string& host,
                                               const std::string& sourceLang,
                                               const std::string& targetLang,
                                               const std::string& sourceText);
};

}  // namespace brisquel
