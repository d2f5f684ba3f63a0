#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/DataDir.h"

namespace engine {

/// One setting of the configuration file, declared once in the table of ConfigEntries.cpp, like
/// a typed console variable. Numbers outside [min, max] are refused like a wrong type.
struct ConfigEntry {
  enum class Type { Bool, Int, Double, String };
  using Value = std::variant<bool, std::int64_t, double, std::string>;

  const char* name;
  Type type;
  Value defaultValue;
  const char* description;
  bool secret = false;
  double min = 0;
  double max = 0;  // min == max: no range
};

/// The settings that are not the player's: addresses, keys and switches of the outside services,
/// read once at start from config.json over the built-in defaults of the entry table. A file that
/// cannot be used costs one error line and falls back to defaults; the game goes on. Owned by
/// whoever starts the services; read-only afterwards.
class Config {
 public:
  /// Every entry, in the order declared.
  static std::span<const ConfigEntry> Entries();
  static const ConfigEntry* Find(std::string_view name);

  /// Every entry at its default.
  Config();

  /// Reads `path` when given (a missing file is then an error), else
  /// $XDG_CONFIG_HOME/brisquel/config.json when XDG_CONFIG_HOME is absolute, else
  /// $HOME/.config/brisquel/config.json (a missing default file is silent). Problems go to
  /// Log::Error as one line naming the file; never throws for the file's content.
  static Config Load(const std::optional<std::filesystem::path>& path, const GetEnv& getEnv = {});
  /// The default file location, or nothing when neither XDG_CONFIG_HOME nor HOME is usable.
  static std::optional<std::filesystem::path> DefaultPath(const GetEnv& getEnv = {});
  /// Applies JSON text over the defaults; `source` names it in the error line.
  static Config Parse(std::string_view text, const std::string& source);

  /// Typed reads; asking for an undeclared name or the wrong type is a programming error and
  /// throws std::logic_error.
  bool GetBool(std::string_view name) const;
  std::int64_t GetInt(std::string_view name) const;
  double GetDouble(std::string_view name) const;
  const std::string& GetString(std::string_view name) const;

  /// Whether the value came from the file rather than the default.
  bool IsSet(std::string_view name) const;

  /// "name=value, ..." for every entry, with secrets shown as *** (or "" when empty).
  std::string ToLogString() const;

 private:
  const ConfigEntry::Value& Get(std::string_view name, ConfigEntry::Type type) const;
  void Apply(const std::string& name, const ConfigEntry::Value& value);

  std::map<std::string, ConfigEntry::Value, std::less<>> values;
  std::set<std::string, std::less<>> fromFile;
};

}  // namespace engine
