// The configuration file: any bytes as config.json, read the way the services read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "devtools/DevtoolsSettings.h"
#include "engine/Log.h"
#include "engine/config/Config.h"
#include "engine/http/HttpClient.h"
#include "services/AdsManager.h"
#include "services/DesktopAds.h"
#include "services/DesktopRemoteConfig.h"
#include "services/FileAnalyticsSink.h"

namespace {

using Type = engine::ConfigEntry::Type;

void CheckRange(const engine::ConfigEntry& entry, double value) {
  if (entry.min != entry.max && (value < entry.min || value > entry.max)) {
    fuzzsupport::Fail(std::string(entry.name) + " is outside its range");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::LogCapture log;
  engine::Config config = engine::Config::Parse(text, "fuzz.json");
  // Every value in force is of its declared type and in its range, file or default.
  for (const engine::ConfigEntry& entry : engine::Config::Entries()) {
    switch (entry.type) {
      case Type::Bool:
        (void)config.GetBool(entry.name);
        break;
      case Type::Int:
        CheckRange(entry, static_cast<double>(config.GetInt(entry.name)));
        break;
      case Type::Double:
        CheckRange(entry, config.GetDouble(entry.name));
        break;
      case Type::String:
        (void)config.GetString(entry.name);
        break;
    }
  }
  const std::string shown = config.ToLogString();
  // A file's problems are one line at most.
  std::size_t errors = 0;
  for (const auto& line : log.All()) {
    if (line.level == engine::Log::Level::Error) ++errors;
  }
  if (errors > 1) fuzzsupport::Fail("more than one error line for one file");
  // A secret from the file shows as *** (whether its text also stands in a log line is
  // ConfigTest's to say: a fuzzed secret can be any piece of an ordinary line).
  for (const engine::ConfigEntry& entry : engine::Config::Entries()) {
    if (!entry.secret || entry.type != Type::String || !config.IsSet(entry.name)) continue;
    if (config.GetString(entry.name).empty()) continue;
    if (shown.find(std::string(entry.name) + "=***") == std::string::npos) {
      fuzzsupport::Fail(std::string("the secret ") + entry.name + " is shown in ToLogString");
    }
  }
  // What the services make of the values.
  engine::HttpClientSettings http = engine::HttpClientSettings::FromConfig(config);
  (void)http;
  brisquel::DevtoolsSettings devtools = brisquel::DevtoolsSettings::FromConfig(config);
  if (devtools.tapTimeout <= 0) fuzzsupport::Fail("a tap timeout of 0 or less");
  (void)brisquel::DesktopAds::Settings::FromConfig(config);
  (void)brisquel::AdsManager::Services::FromConfig(config, nullptr);
  (void)brisquel::FileAnalyticsSink::Settings::FromConfig(config, "/nonexistent-data");
  (void)brisquel::DesktopRemoteConfig::Settings::FromConfig(
      config, "/nonexistent-data", [](const char*) -> const char* { return nullptr; });
  // The developer codes and sequence as a person would type them anywhere in the file.
  std::string problem;
  (void)brisquel::DevtoolsSettings::ParseSequence(text, problem);
  std::vector<std::string> problems;
  (void)brisquel::DevtoolsSettings::ParseCodes(text, problems);
  return 0;
}
