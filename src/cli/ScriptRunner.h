#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/App.h"
#include "engine/Log.h"
#include "engine/ui/UiInput.h"

namespace brisquel {

class HeadlessRemoteConfig;

/// A bad line of a script; reported as FILE:LINE: message with exit code 2.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Runs the game headless from a script, one command a line ('#' starts a comment). The
/// commands are a contract for tests; the README lists them.
class ScriptRunner {
 public:
  ScriptRunner(App::Options options, std::ostream& out, std::ostream& err);
  ~ScriptRunner();

  /// Runs the file; returns 0, 1 for a failed expect, 2 for a bad line.
  int RunFile(const std::string& file);
  /// Runs script text (for tests); `name` is used in messages.
  int RunText(const std::string& text, const std::string& name);

  /// Splits a line into words; a "quoted string" is one word, with \" and \\ escapes.
  static std::vector<std::string> Tokenize(const std::string& line);
  /// The free text of a line after its first `skip` words: one "quoted string" alone is its
  /// content, anything else the text as it stands (trimmed).
  static std::string FreeText(const std::string& rest, std::size_t skip);
  /// The value at a path such as seats[1].pins[0].pos; nullopt when the path leads nowhere.
  static std::optional<nlohmann::json> Lookup(const nlohmann::json& root, const std::string& path);
  /// Compares found against a script value with one of == != < <= > >= has.
  static bool Compare(const nlohmann::json& found, const std::string& op,
                      const nlohmann::json& expected);
  /// A script value: a number, true, false or a "string".
  static nlohmann::json ParseValue(const std::string& word);

 private:
  struct Command {
    std::function<void(const std::vector<std::string>&, const std::string&)> run;
    std::size_t minArgs;
    std::size_t maxArgs;
    const char* usage;
    /// Its output, even none, is what expect-printed reads next.
    bool prints = false;
  };
  struct Word {
    std::string text;
    /// Where the word ends in the line.
    std::size_t end;
  };
  class ExpectFailed : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static std::vector<Word> Scan(const std::string& line);
  void RegisterCommands();
  /// The commands that read and move the interface's controls (ScriptPanelCommands.cpp).
  void RegisterPanelCommands();
  /// The commands that shape the headless screen (ScriptScreenCommands.cpp).
  void RegisterScreenCommands();
  /// The commands that drive the outside services (ScriptServiceCommands.cpp).
  void RegisterServiceCommands();
  /// `tap shop ROW left|right|image`, the shop rows' controls (ScriptShopCommands.cpp); after
  /// the others, since it extends `tap`.
  void RegisterShopCommands();
  /// `tap resume yes|no`, the answer to the offer of an unfinished match
  /// (ScriptResumeCommands.cpp); after the others, since it extends `tap`.
  void RegisterResumeCommands();
  /// The commands that tell how texts are set (ScriptFontCommands.cpp).
  void RegisterFontCommands();
  HeadlessRemoteConfig& RemoteServer();
  /// Runs frames until the remote services have finished their start-up.
  void AwaitServicesStartUp();
  static constexpr int kServicesStartUpFrames = 600;
  static constexpr std::size_t kAnyWords = static_cast<std::size_t>(-1);
  /// Flag button N (1 to 40) of the language picker.
  engine::GameObject* FlagObject(int number);
  void RunLine(const std::string& line);
  App& Started();
  engine::GameObject* FindObject(const std::string& nameOrPath);
  /// Queues a person's input for the next frame, runs that frame and notes input that did nothing.
  void Deliver(const std::string& what, std::function<engine::UiResult()> act);
  /// Taps the centre of the object's rectangle as a person's click there would, through the
  /// screen and the hit test; says on stderr when the tap did nothing or went to something else.
  void Tap(const std::string& what, engine::GameObject& target);
  nlohmann::json State();

  App app;
  std::ostream& out;
  std::ostream* outPtr = &out;
  std::ostream& err;
  std::vector<std::string> lastPrinted;
  std::map<std::string, Command> commands;
  engine::LogCapture logCapture;
  std::size_t soundsSeen = 0;
  std::uint64_t eventsSeen = 0;
};

}  // namespace brisquel
