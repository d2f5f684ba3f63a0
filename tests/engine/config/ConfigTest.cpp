/*
 * Loads configurations from files in a scratch directory and from text parsed in memory, then
 * checks the values, the logged error lines and the default path against tables of cases.
 * Environment variables come from a map instead of the process, which lets a case point the
 * default location at its scratch directory. A LogCapture has to be alive before the load it
 * watches, because ErrorLines reads back only what was captured. The last tests turn to the table
 * of declared entries itself and to the exceptions that a wrong read throws.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/config/Config.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = ConfigEntry::Value;

// Owns a fresh directory and removes it with its contents. Copying is disabled because two owners
// would each delete the same tree.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer; afterwards the string holds the real path.
    std::string pattern = (fs::temp_directory_path() / "config-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~TempDir() {
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  fs::path path;
};

// The closure owns the map, so a returned pointer is good only as long as that closure lives. A
// name not in the map gives null, as getenv does, while a variable set to "" gives an empty
// string.
GetEnv Environment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> const char* {
    auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  };
}

// Creates the parent first, as the default file lies one directory below the scratch directory.
// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the caller loads it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Chooses the getter by the declared type, because a getter of another type throws. The name must
// be a declared one: the result of Find is used without a check.
Value Read(const Config& config, const std::string& name) {
  switch (Config::Find(name)->type) {
    case ConfigEntry::Type::Bool:
      return config.GetBool(name);
    case ConfigEntry::Type::Int:
      return config.GetInt(name);
    case ConfigEntry::Type::Double:
      return config.GetDouble(name);
    case ConfigEntry::Type::String:
      return config.GetString(name);
  }
  return {};
}

// Keeps the order of logging and ignores other levels, so an informational line can't upset a
// count of errors.
std::vector<std::string> ErrorLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.All()) {
    if (line.level == Log::Level::Error) out.push_back(line.text);
  }
  return out;
}

TEST(ConfigTest, FileCasesGiveValuesAndAtMostOneLine) {
  struct Case {
    const char* name;
    std::optional<std::string> file;   // nothing: no file at all
    bool named;                        // given with --config rather than found by default
    std::vector<std::string> lineHas;  // empty: no error line
    std::map<std::string, Value> expected;
  };
  // Some expected values are absent from their file on purpose: the first case also reads
  // http.maxRedirects to show that an unmentioned key keeps its default of 5. 18446744073709551615
  // is 2^64 - 1, which doesn't fit a signed 64-bit integer, so it must be caught as out of range
  // and not wrap to -1.
  const Case cases[] = {
      {"good file, nested and dotted keys, comments",
       R"({
         // local test server
         "http": {"allowLoopbackHttp": true, "timeoutSeconds": 5, "maxAnswerBytes": 4096},
         "translate.host": "https://translate.example",
         "remoteConfig": {"url": "https://rc.example/config.json", "failDependencyCheck": true},
         "ads": {"appKey": "app-key-1"}
       })",
       false,
       {},
       {{"http.allowLoopbackHttp", true},
        {"http.timeoutSeconds", 5.0},
        {"http.maxAnswerBytes", std::int64_t{4096}},
        {"translate.host", std::string("https://translate.example")},
        {"remoteConfig.url", std::string("https://rc.example/config.json")},
        {"remoteConfig.failDependencyCheck", true},
        {"ads.appKey", std::string("app-key-1")},
        {"http.maxRedirects", std::int64_t{5}}}},
      {"missing default file is silent",
       std::nullopt,
       false,
       {},
       {{"http.timeoutSeconds", 30.0}, {"ads.provider", std::string("desktop")}}},
      {"missing named file is reported", std::nullopt, true, {"does not exist"}, {}},
      {"unparsable JSON gives every default",
       R"({"http.timeoutSeconds": 5, "translate.host": )",
       false,
       {"not valid JSON", "line 1"},
       {{"http.timeoutSeconds", 30.0}}},
      {"a number too large to read gives every default",
       R"({"http.timeoutSeconds": 44444e8888, "http.maxRedirects": 2})",
       false,
       {"not valid JSON", "number overflow"},
       {{"http.timeoutSeconds", 30.0}, {"http.maxRedirects", std::int64_t{5}}}},
      {"top level that is not an object",
       "[1, 2]",
       false,
       {"should hold an object, not an array"},
       {{"http.maxRedirects", std::int64_t{5}}}},
      {"wrong type keeps that key's default and the others",
       R"({"http.timeoutSeconds": "5", "http.maxRedirects": 2, "http.allowLoopbackHttp": 1})",
       false,
       {R"("http.timeoutSeconds" should be a number, not a string)",
        R"("http.allowLoopbackHttp" should be a boolean, not an integer)"},
       {{"http.timeoutSeconds", 30.0},
        {"http.allowLoopbackHttp", false},
        {"http.maxRedirects", std::int64_t{2}}}},
      {"fraction where an integer belongs",
       R"({"http": {"maxRedirects": 2.5}})",
       false,
       {R"("http.maxRedirects" should be an integer, not a number)"},
       {{"http.maxRedirects", std::int64_t{5}}}},
      {"out of range numbers keep their defaults",
       R"({"http.timeoutSeconds": 0, "http.maxAnswerBytes": 18446744073709551615})",
       false,
       {R"("http.timeoutSeconds" should be between 0.001 and 600, not 0)",
        R"("http.maxAnswerBytes" should be between 1 and)"},
       {{"http.timeoutSeconds", 30.0}, {"http.maxAnswerBytes", std::int64_t{1 << 20}}}},
      {"unknown keys are named, the known ones kept",
       R"({"http.timeoutSecond": 5, "http": {"nope": 1}, "leaderboard.url": "https://lb.example"})",
       false,
       {R"(unknown key "http.timeoutSecond")", R"(unknown key "http.nope")"},
       {{"http.timeoutSeconds", 30.0}, {"leaderboard.url", std::string("https://lb.example")}}},
      {"a key given nested and dotted",
       R"({"http.maxRedirects": 1, "http": {"maxRedirects": 2}})",
       false,
       {R"("http.maxRedirects" is given twice)"},
       {{"http.maxRedirects", std::int64_t{5}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The default file goes exactly where XDG_CONFIG_HOME, set to the scratch directory below,
    // leads the loader.
    const fs::path file = c.named ? dir.path / "named.json" : dir.path / "brisquel/config.json";
    if (c.file) Write(file, *c.file);
    LogCapture log;
    // A named load gets an empty environment, so its values can't come from a default file found
    // by accident.
    Config config =
        c.named ? Config::Load(file, Environment({}))
                : Config::Load(std::nullopt, Environment({{"XDG_CONFIG_HOME", dir.path.string()}}));
    std::vector<std::string> errors = ErrorLines(log);
    // The streamed message is evaluated only when the expectation fails, so front() isn't called
    // on an empty vector.
    if (c.lineHas.empty()) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      // One line per load, however many problems the file has: the wrong-type case expects both of
      // its complaints inside errors[0].
      ASSERT_EQ(errors.size(), 1u);
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(errors[0].rfind("Config file " + file.string() + ": ", 0), 0u) << errors[0];
      for (const std::string& part : c.lineHas) {
        EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0] << "\nlacks " << part;
      }
    }
    // Runs after reported errors too, since a bad file must still leave usable values. Variants
    // compare by alternative first, so a double 5.0 doesn't equal an integer 5.
    for (const auto& [name, value] : c.expected) EXPECT_EQ(Read(config, name), value) << name;
  }
}

TEST(ConfigTest, DefaultPathFollowsXdgThenHome) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::optional<fs::path> expected;
  };
  // The last case sets HOME to an empty string, which has to count the same as no HOME at all and
  // give no path.
  const Case cases[] = {
      {"absolute XDG_CONFIG_HOME",
       {{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/home/p"}},
       fs::path("/x/conf/brisquel/config.json")},
      {"relative XDG_CONFIG_HOME is ignored",
       {{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/home/p"}},
       fs::path("/home/p/.config/brisquel/config.json")},
      {"HOME only", {{"HOME", "/home/p"}}, fs::path("/home/p/.config/brisquel/config.json")},
      {"neither", {{"HOME", ""}}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Config::DefaultPath(Environment(c.env)), c.expected) << c.name;
  }
}

TEST(ConfigTest, SecretsNeverReachTheLog) {
  LogCapture log;
  Config config = Config::Parse(
      R"({"ads": {"appKey": "SECRET-ADS"}, "leaderboard.url": "https://lb.example"})", "test");
  const std::string text = config.ToLogString();
  EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
  // A secret with a value prints as asterisks and an empty one as "", so the log tells whether it
  // was set without showing it.
  EXPECT_NE(text.find("ads.appKey=***"), std::string::npos) << text;
  EXPECT_NE(text.find(R"(leaderboard.key="")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"(leaderboard.url="https://lb.example")"), std::string::npos) << text;
  EXPECT_NE(text.find("http.timeoutSeconds=30"), std::string::npos) << text;

  // The JSON parser quotes the text it last read; a broken string must not be echoed.
  Config::Parse("{\"remoteConfig.key\": \"SECRET-RC\n\"}", "broken");
  Config::Parse(R"({"leaderboard.key": ["SECRET-LB"]})", "wrong type");
  std::vector<std::string> errors = ErrorLines(log);
  // The capture spans all three parses. The first, valid one must add no error and each broken one
  // exactly one: 0 + 1 + 1 = 2.
  ASSERT_EQ(errors.size(), 2u);
  for (const std::string& line : errors) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST(ConfigTest, EveryEntryIsDeclaredSoundly) {
  std::set<std::string> names;
  for (const ConfigEntry& e : Config::Entries()) {
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(names.insert(e.name).second) << "declared twice";
    EXPECT_NE(std::string(e.description), "");
    // Ties the order of the Type enumerators to the order of the variant's alternatives; a new
    // type has to take the same position in both.
    EXPECT_EQ(e.defaultValue.index(), static_cast<std::size_t>(e.type));
    EXPECT_TRUE(!e.secret || e.type == ConfigEntry::Type::String);
    if (e.secret) {
      EXPECT_EQ(std::get<std::string>(e.defaultValue), "") << "a key compiled in";
    }
    // Equal bounds mean that the entry has no range. Bounds belong only on Int and Double entries,
    // since std::get<double> throws for a default of another type.
    if (e.min != e.max) {
      double value = e.type == ConfigEntry::Type::Int
                         ? static_cast<double>(std::get<std::int64_t>(e.defaultValue))
                         : std::get<double>(e.defaultValue);
      EXPECT_TRUE(value >= e.min && value <= e.max);
    }
  }
}

// The getters don't convert: asking for a Double entry as an integer throws just as a misspelt
// name does, where a bad value in a file is only logged.
TEST(ConfigTest, ReadingAnUndeclaredOrMistypedKeyIsAProgrammingError) {
  Config config;
  EXPECT_THROW(config.GetString("translate.hots"), std::logic_error);
  EXPECT_THROW(config.GetInt("http.timeoutSeconds"), std::logic_error);
  // IsSet separates a value that was given from one that is merely the default.
  EXPECT_FALSE(config.IsSet("translate.host"));
  EXPECT_TRUE(
      Config::Parse(R"({"translate.host": "https://t.example"})", "t").IsSet("translate.host"));
}

}  // namespace
}  // namespace engine
