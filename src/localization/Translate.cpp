/*
 * Builds the address of a translation request, sends it as an HTTP GET and hands the raw body of a
 * successful answer to a callback. Both forms of Process are coroutine steps: the shorter awaits
 * the longer with "auto" as source language, and the longer asks RequestUrl for an address before
 * it touches the client. The client's callback and the waiting step share one heap-held answer,
 * whose flag ends the wait.
 */
#include "localization/Translate.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/config/Config.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpUrl.h"

namespace brisquel {

TranslateService TranslateService::FromConfig(const engine::Config& config,
                                              engine::HttpClient& http) {
  return {&http, config.GetString("translate.host")};
}

engine::Step Translate::Process(TranslateService service, std::string targetLang,
                                std::string sourceText, Callback callback) {
  co_await Process(std::move(service), "auto", std::move(targetLang), std::move(sourceText),
                   std::move(callback));
}

// The strings and the callback are taken by value because the coroutine's frame must own them
// across the wait.
engine::Step Translate::Process(TranslateService service, std::string sourceLang,
                                std::string targetLang, std::string sourceText, Callback callback) {
  std::optional<std::string> url = RequestUrl(service.host, sourceLang, targetLang, sourceText);
  if (!url) {
    engine::Log::Error("Translation is off: translate.host is not a web address");
    co_return;
  }
  if (!service.http) {
    engine::Log::Error("Translation is off: no HTTP client");
    co_return;
  }
  // Shared with the client's callback, which may arrive after this step was stopped.
  struct Answer {
    bool done = false;
    engine::HttpResult result;
  };
  auto answer = std::make_shared<Answer>();
  // The lambda holds its own share of the answer and nothing of the step's frame, so a late reply
  // still writes to live memory. The result is stored before the flag that lets the step read it.
  service.http->Get(*url, [answer](const engine::HttpResult& result) {
    answer->result = result;
    answer->done = true;
  });
  // The step's frame keeps the answer alive for as long as the wait can be checked.
  const Answer* waiting = answer.get();
  co_await engine::WaitUntil{[waiting] { return waiting->done; }};
  // An empty callback is skipped because calling an empty std::function throws.
  if (answer->result.Ok() && callback) callback(answer->result.body);
}

std::optional<std::string> Translate::RequestUrl(const std::string& host,
                                                 const std::string& sourceLang,
                                                 const std::string& targetLang,
                                                 const std::string& sourceText) {
  // kPath brings its own leading slash, so those at the end of the host are dropped. A host made
  // only of slashes ends up empty and gives nothing.
  std::string base = host;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) return std::nullopt;
  return engine::HttpUrl::Build(
      base + kPath,
      {{"client", "gtx"}, {"sl", sourceLang}, {"tl", targetLang}, {"dt", "t"}, {"q", sourceText}});
}

}  // namespace brisquel
