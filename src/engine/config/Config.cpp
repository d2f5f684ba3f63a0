/*
 * Reads a JSON settings file into typed values laid over the defaults that Config::Entries()
 * declares. Load chooses the path and checks the file, Parse reads the text, Flatten turns nested
 * objects into dotted names, and Convert checks type and range before Apply stores a value. Faults
 * are logged rather than thrown: a bad key keeps its default, and a file that cannot be used as a
 * whole leaves all defaults in place. The getters are stricter and throw when asked for an
 * undeclared name or the wrong type.
 */
#include "engine/config/Config.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Type = ConfigEntry::Type;

// Far above any real configuration; a file this big was named by mistake.
constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

// The article is part of the text because Convert builds a sentence from it, such as "should be an
// integer, not a string".
const char* TypeName(Type type) {
  switch (type) {
    case Type::Bool:
      return "a boolean";
    case Type::Int:
      return "an integer";
    case Type::Double:
      return "a number";
    case Type::String:
      return "a string";
  }
  return "?";
}

const char* JsonTypeName(const json& value) {
  if (value.is_boolean()) return "a boolean";
  // is_number is also true for integers, so the narrower test comes first.
  if (value.is_number_integer()) return "an integer";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return "null";
}

std::string Quoted(const std::string& name) {
  // Escapes control characters so that a strange key cannot break the log line.
  return json(name).dump();
}

std::string NumberText(double value) {
  char buffer[32];
  // Writes the shortest text that reads back as the same double, whatever the locale: 0.1 stays
  // "0.1" and 5.0 becomes "5". The buffer holds the longest such text.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool HasEntryUnder(const std::string& prefix) {
  for (const ConfigEntry& e : Config::Entries()) {
    std::string_view name = e.name;
    // The dot must follow the prefix directly: "http" matches "http.timeoutSeconds" but "htt" does
    // not. The size test keeps the index inside the name.
    if (name.size() > prefix.size() && name.starts_with(prefix) && name[prefix.size()] == '.') {
      return true;
    }
  }
  return false;
}

// Nested objects and dotted names are the same key: {"http": {"timeoutSeconds": 5}} and
// {"http.timeoutSeconds": 5}.
void Flatten(const json& object, const std::string& prefix,
             std::vector<std::pair<std::string, const json*>>& out,
             std::vector<std::string>& problems) {
  for (const auto& [key, value] : object.items()) {
    std::string name = prefix.empty() ? key : prefix + "." + key;
    // A declared name takes its value whole, even an object, which Convert then reports as the
    // wrong type.
    if (Config::Find(name) != nullptr) {
      // Points into the parsed document, which must outlive `out` and stay unchanged.
      out.emplace_back(name, &value);
    } else if (value.is_object() && HasEntryUnder(name)) {
      // Goes deeper only where some entry lies below. An object under an undeclared name is
      // reported once, not once for each key inside it.
      Flatten(value, name, out, problems);
    } else {
      problems.push_back("unknown key " + Quoted(name));
    }
  }
}

bool InRange(const ConfigEntry& entry, double value) {
  // Equal bounds mean that the entry has no range.
  return entry.min == entry.max || (value >= entry.min && value <= entry.max);
}

// The value for the entry, or the problem with it. String values are never echoed: they may be
// keys.
std::variant<ConfigEntry::Value, std::string> Convert(const ConfigEntry& entry, const json& value) {
  std::string wrongType =
      Quoted(entry.name) + " should be " + TypeName(entry.type) + ", not " + JsonTypeName(value);
  std::string outOfRange = Quoted(entry.name) + " should be between " + NumberText(entry.min) +
                           " and " + NumberText(entry.max);
  switch (entry.type) {
    case Type::Bool:
      if (!value.is_boolean()) return wrongType;
      return ConfigEntry::Value(value.get<bool>());
    case Type::Int: {
      // A number written as 5.0 is parsed as floating point and is refused here, although its
      // value is whole.
      if (!value.is_number_integer()) return wrongType;
      // The parser keeps large positive integers as unsigned. 9223372036854775808 is one above the
      // int64 limit and would turn negative in the conversion below, so it is refused first.
      if (value.is_number_unsigned() &&
          value.get<std::uint64_t>() >
              static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return outOfRange;
      }
      auto number = value.get<std::int64_t>();
      if (!InRange(entry, static_cast<double>(number))) {
        return outOfRange + ", not " + std::to_string(number);
      }
      return ConfigEntry::Value(number);
    }
    case Type::Double: {
      // Integers pass as well, so 5 is accepted where 5.0 is meant.
      if (!value.is_number()) return wrongType;
      auto number = value.get<double>();
      if (!InRange(entry, number)) return outOfRange + ", not " + NumberText(number);
      return ConfigEntry::Value(number);
    }
    case Type::String:
      if (!value.is_string()) return wrongType;
      return ConfigEntry::Value(value.get<std::string>());
  }
  return wrongType;
}

// nlohmann's message ends with the text it last read, which may be a key; only the position and
// the kind of fault are kept.
// A parse error, or a number too large for a double (which the parser throws as out of range).
std::string ParseErrorText(const json::exception& error) {
  std::string text = error.what();
  // Drops the bracketed exception id in front, then cuts at the text last read.
  if (auto start = text.find("] "); start != std::string::npos) text.erase(0, start + 2);
  if (auto cut = text.find("; last read"); cut != std::string::npos) text.erase(cut);
  return "not valid JSON (" + text + ")";
}

std::string ValueText(const ConfigEntry& entry, const ConfigEntry::Value& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) return NumberText(*d);
  const auto& s = std::get<std::string>(value);
  // A secret's text is masked, so the log shows that it is set but not what it is.
  if (entry.secret && !s.empty()) return "***";
  // With the default handler dump would throw on invalid UTF-8; this one puts a replacement
  // character in its place.
  return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

void Report(const std::string& source, const std::string& problem) {
  Log::Error("Config file " + source + ": " + problem);
}

}  // namespace

// Returns null for an undeclared name. Flatten uses that to sort out unknown keys and Get to
// refuse them.
const ConfigEntry* Config::Find(std::string_view name) {
  for (const ConfigEntry& e : Entries()) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

Config::Config() {
  // Every declared entry gets a value here, which is why Get and ToLogString use the result of
  // `find` without checking it.
  for (const ConfigEntry& e : Entries()) values.emplace(e.name, e.defaultValue);
}

std::optional<std::filesystem::path> Config::DefaultPath(const GetEnv& getEnv) {
  // An empty function falls back to the process environment; a caller can pass its own lookup
  // instead.
  const GetEnv env = getEnv ? getEnv : GetEnv([](const char* name) { return std::getenv(name); });
  // A relative XDG_CONFIG_HOME is invalid and must be ignored.
  const char* xdg = env("XDG_CONFIG_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "brisquel" / "config.json";
  }
  const char* home = env("HOME");
  // Without a usable directory there is no path, and Load returns the defaults without a message.
  if (home == nullptr || *home == '\0') return std::nullopt;
  return fs::path(home) / ".config" / "brisquel" / "config.json";
}

Config Config::Load(const std::optional<std::filesystem::path>& path, const GetEnv& getEnv) {
  const std::optional<fs::path> file = path ? path : DefaultPath(getEnv);
  if (!file) return Config();
  const std::string source = file->string();
  std::error_code ec;
  // This overload does not throw on a file system error; the status it returns decides what
  // follows.
  const fs::file_status status = fs::status(*file, ec);
  if (!fs::exists(status)) {
    // Having no configuration is normal; a file named on the command line must be there.
    if (path) Report(source, "does not exist; using the defaults");
    return Config();
  }
  if (!fs::is_regular_file(status)) {
    Report(source, "is not a file; using the defaults");
    return Config();
  }
  // Checked before the whole file is read into memory. Exactly 1048576 bytes still pass.
  if (fs::file_size(*file, ec) > MAX_FILE_BYTES) {
    Report(source, "is larger than 1 MiB; using the defaults");
    return Config();
  }
  std::ifstream in(*file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened leaves the stream failed without end of file, and is reported
  // here.
  if (!in && !in.eof()) {
    Report(source, "cannot be read; using the defaults");
    return Config();
  }
  return Parse(text, source);
}

Config Config::Parse(std::string_view text, const std::string& source) {
  Config config;
  json document;
  try {
    // The last two arguments make errors throw and let the file contain comments.
    document = json::parse(text, nullptr, true, true);
  } catch (const json::exception& error) {
    Report(source, ParseErrorText(error) + "; using the defaults");
    return config;
  }
  if (!document.is_object()) {
    Report(source, std::string("should hold an object, not ") + JsonTypeName(document) +
                       "; using the defaults");
    return config;
  }

  std::vector<std::pair<std::string, const json*>> given;
  std::vector<std::string> problems;
  Flatten(document, "", given, problems);
  std::map<std::string, int> times;
  // Counted before any value is applied, so that a key given both nested and dotted is known at
  // its first appearance.
  for (const auto& entry : given) ++times[entry.first];
  for (const auto& [name, value] : given) {
    int& count = times[name];
    if (count > 1) {
      // Which of the two was meant is unknowable; reported once, the key keeps its default.
      problems.push_back(Quoted(name) + " is given twice");
      // Marks the key as reported: a count of 2 adds the problem once and becomes 0, and the
      // second appearance is skipped by the test below.
      count = 0;
      continue;
    }
    if (count == 0) continue;
    // Find cannot return null here, since Flatten passes on only names it has found.
    auto converted = Convert(*Find(name), *value);
    if (auto* problem = std::get_if<std::string>(&converted)) {
      problems.push_back(*problem);
    } else {
      config.Apply(name, std::get<ConfigEntry::Value>(converted));
    }
  }
  // All problems go into one log line, and the keys without a problem have already been applied.
  if (!problems.empty()) {
    std::string line;
    for (const std::string& p : problems) line += (line.empty() ? "" : "; ") + p;
    Report(source, line + (problems.size() == 1 ? "; that key keeps its default"
                                                : "; those keys keep their defaults"));
  }
  return config;
}

void Config::Apply(const std::string& name, const ConfigEntry::Value& value) {
  values[name] = value;
  // Kept apart from the value, so that IsSet is true even when the file repeats the default.
  fromFile.insert(name);
}

const ConfigEntry::Value& Config::Get(std::string_view name, ConfigEntry::Type type) const {
  const ConfigEntry* entry = Find(name);
  // A wrong name or type is a mistake in the calling code, not in the file, so it throws. Nothing
  // is converted: GetDouble on an integer entry throws too.
  if (entry == nullptr || entry->type != type) {
    throw std::logic_error("Invalid config key " + std::string(name));
  }
  return values.find(name)->second;
}

bool Config::GetBool(std::string_view name) const {
  return std::get<bool>(Get(name, Type::Bool));
}
std::int64_t Config::GetInt(std::string_view name) const {
  return std::get<std::int64_t>(Get(name, Type::Int));
}
double Config::GetDouble(std::string_view name) const {
  return std::get<double>(Get(name, Type::Double));
}
// The reference points into this Config and must not be used after it is gone.
const std::string& Config::GetString(std::string_view name) const {
  return std::get<std::string>(Get(name, Type::String));
}

bool Config::IsSet(std::string_view name) const {
  return fromFile.find(name) != fromFile.end();
}

// Lists every entry in declaration order, defaults included, with secrets masked by ValueText.
std::string Config::ToLogString() const {
  std::string out;
  for (const ConfigEntry& e : Entries()) {
    if (!out.empty()) out += ", ";
    out += std::string(e.name) + "=" + ValueText(e, values.find(e.name)->second);
  }
  return out;
}

}  // namespace engine
