/*
 * Fetches a JSON document of text values over HTTP or from a local file and keeps it on disk for
 * the next start. The constructor reads the stored document and makes it active. StartFetch picks
 * the source, and each source hands its text to Accept, which parses it, stores it and passes the
 * values to Fetched. Stored and fetched text go through the same ParseDocument, so both obey the
 * same rules.
 */
#include "services/DesktopRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/config/Config.h"
#include "engine/http/HttpClient.h"
#include "services/ServiceFiles.h"

namespace brisquel {

namespace {

using json = nlohmann::json;

std::string Dump(const RemoteConfigProvider::Values& values) {
  json document = json::object();
  for (const auto& [key, value] : values) document[key] = value;
  // The replace handler substitutes invalid UTF-8, where the default one would throw.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace

DesktopRemoteConfig::Settings DesktopRemoteConfig::Settings::FromConfig(
    const engine::Config& config, const std::filesystem::path& dataDir,
    const engine::GetEnv& getEnv) {
  Settings s;
  s.url = config.GetString("remoteConfig.url");
  s.key = config.GetString("remoteConfig.key");
  // A configured file wins over the one beside the default configuration file. When neither is
  // known, localFile stays unset and FetchLocalFile accepts an empty document instead.
  if (const std::string& file = config.GetString("remoteConfig.file"); !file.empty()) {
    s.localFile = file;
  } else if (auto configFile = engine::Config::DefaultPath(getEnv)) {
    s.localFile = configFile->parent_path() / kLocalFileName;
  }
  s.storeFile = dataDir / kStoreFileName;
  s.failDependencyCheck = config.GetBool("remoteConfig.failDependencyCheck");
  s.failFetch = config.GetBool("remoteConfig.failFetch");
  return s;
}

DesktopRemoteConfig::DesktopRemoteConfig(Settings s, engine::HttpClient& client)
    : settings(std::move(s)), http(client) {
  FileText stored = ReadServiceFile(settings.storeFile, MaxBytes(), false);
  // Read and parse problems share this variable, so a bad store costs one error line at most.
  std::string problem = stored.problem;
  if (stored.text) {
    auto parsed = ParseDocument(*stored.text);
    if (auto* values = std::get_if<Values>(&parsed)) {
      SetActive(std::move(*values));
    } else {
      problem = std::get<std::string>(parsed);
    }
  }
  if (!problem.empty()) {
    engine::Log::Error("Remote Config store " + settings.storeFile.string() + " " + problem +
                       "; the defaults apply until a fetch succeeds");
  }
}

DesktopRemoteConfig::~DesktopRemoteConfig() = default;

std::size_t DesktopRemoteConfig::MaxBytes() const {
  return http.Settings().defaults.maxAnswerBytes;
}

std::variant<RemoteConfigProvider::Values, std::string> DesktopRemoteConfig::ParseDocument(
    std::string_view text) {
  // With exceptions switched off, a syntax error comes back as a discarded value instead of being
  // thrown.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) return std::string("is not valid JSON");
  if (!document.is_object()) return std::string("is not a JSON object");
  Values values;
  // One bad value refuses the whole document: {"a":"1","b":2} gives a problem naming "b", and "a"
  // is not kept either. Dumping the key as JSON escapes quotes and control characters in it before
  // it reaches the log.
  for (const auto& [key, value] : document.items()) {
    // Values are never echoed: a document may carry keys of other services.
    if (!value.is_string()) return "has a value that is not text, under " + json(key).dump();
    values[key] = value.get<std::string>();
  }
  return values;
}

void DesktopRemoteConfig::StartDependencyCheck(Done done) {
  // The flag is copied now, so the posted answer reads nothing from this object.
  PostToMainThread([done = std::move(done), ok = !settings.failDependencyCheck] { done(ok); });
}

void DesktopRemoteConfig::StartFetch(std::chrono::nanoseconds, Done done) {
  // No cache is kept beyond the stored document, so every fetch asks for fresh values.
  if (settings.failFetch) {
    PostToMainThread([done = std::move(done)] { done(false); });
    return;
  }
  if (settings.url.empty()) {
    FetchLocalFile(std::move(done));
    return;
  }
  // A copy of the client's defaults, so the key header is added to this request only.
  engine::HttpOptions options = http.Settings().defaults;
  if (!settings.key.empty()) options.headers.emplace_back(kKeyHeader, settings.key);
  http.Get(settings.url, options,
           [this, weak = Lifetime(), done = std::move(done)](const engine::HttpResult& result) {
             // The answer may come after this provider is gone. The weak pointer shows that before
             // a member is touched, and done is then not called.
             if (weak.expired()) return;
             // A failed request has its own line from the client.
             done(result.Ok() && Accept(result.body, "answer"));
           });
}

void DesktopRemoteConfig::FetchLocalFile(Done done) {
  bool ok = false;
  // No file is a server that defines no keys: the defaults apply from the next start.
  if (!settings.localFile) {
    ok = Accept("{}", "built-in document");
  } else {
    const std::string source = "file " + settings.localFile->string();
    FileText local = ReadServiceFile(*settings.localFile, MaxBytes(), true);
    // A missing file succeeds as an empty document, while one that is there but cannot be read
    // fails the fetch and leaves the stored document as it was.
    if (local.missing) {
      ok = Accept("{}", source);
    } else if (local.text) {
      ok = Accept(*local.text, source);
    } else {
      engine::Log::Info("Remote Config " + source + " " + local.problem);
    }
  }
  // Accept has already run by now, so the document is stored and handed on before done hears of
  // it.
  PostToMainThread([done = std::move(done), ok] { done(ok); });
}

bool DesktopRemoteConfig::Accept(std::string_view text, const std::string& source) {
  auto parsed = ParseDocument(text);
  // A refusal returns before anything is written, so a bad answer leaves the earlier stored
  // document in place.
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    engine::Log::Info("Remote Config " + source + " refused: it " + *problem);
    return false;
  }
  Values& values = std::get<Values>(parsed);
  // The store is written before the values are moved into Fetched below; the other way round, Dump
  // would work on moved-from values.
  if (std::string problem = WriteFileAtomically(settings.storeFile, Dump(values));
      !problem.empty()) {
    // Fetched all the same; only a later process start loses it.
    engine::Log::Error("Remote Config not kept: " + problem);
  }
  Fetched(std::move(values));
  return true;
}

}  // namespace brisquel
