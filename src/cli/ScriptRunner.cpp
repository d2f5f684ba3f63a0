/*
 * Runs test scripts against the headless app, one command per line. RunFile loads the text,
 * RunText feeds it line by line to RunLine, and RunLine splits the line, looks the first word up
 * in the command table and runs the entry with its arguments. Commands that act as a person queue
 * their input on the host and run one frame, so the effect is there when the next line starts.
 * Output is buffered per command, which lets a later line check what was last printed. Errors
 * travel as exceptions up to RunText, which turns them into a message with the line number and an
 * exit code.
 */
#include "cli/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "rules/Player.h"
#include "scene/ScriptHooks.h"
#include "scene/Snapshot.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

namespace {

// Takes a finite number that fills the whole word: "1.5x" stops after three of four characters and
// ends at the last throw. The out_of_range handler has to stand before the general one, or an
// overflow would be reported as not a number.
double ParseNumber(const std::string& word, const char* what) {
  try {
    std::size_t used = 0;
    double v = std::stod(word, &used);
    if (used == word.size() && std::isfinite(v)) return v;
  } catch (const std::out_of_range&) {
    throw ScriptError(std::string("out of range for ") + what + ": " + word);
  } catch (const std::exception&) {
  }
  throw ScriptError(std::string("not a number for ") + what + ": " + word);
}

// A span of game time for advance and settle: from 0 to what one run of the host takes.
double ParseSeconds(const std::string& word) {
  double s = ParseNumber(word, "seconds");
  if (s < 0) throw ScriptError("seconds must not be negative");
  if (s > engine::headless::HeadlessHost::kMaxSeconds)
    throw ScriptError("seconds must be at most 1000000000: " + word);
  return s;
}

// With "+5" the sign is skipped and 5 is read; with "+-5" no digit follows the plus, so it stays
// and from_chars refuses the word. Comparing ptr with the end refuses trailing characters such as
// "12x".
long ParseInteger(const std::string& word, const char* what) {
  // A leading + is taken, as people write it; from_chars alone would refuse it.
  std::size_t skip =
      word.size() > 1 && word[0] == '+' && std::isdigit(static_cast<unsigned char>(word[1])) ? 1
                                                                                             : 0;
  long v = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data() + skip, end, v);
  if (ec == std::errc::result_out_of_range) {
    throw ScriptError(std::string("out of range for ") + what + ": " + word);
  }
  if (ec != std::errc{} || ptr != end) {
    throw ScriptError(std::string("not an integer for ") + what + ": " + word);
  }
  return v;
}

// The random source and the game's fields take 32-bit values: a larger one would wrap.
int ParseInt32(const std::string& word, const char* what) {
  long v = ParseInteger(word, what);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    throw ScriptError(std::string("out of range for ") + what + ": " + word);
  }
  return static_cast<int>(v);
}

// Walks the text one character at a time: the lead byte gives the number of continuation bytes,
// each of which adds six bits to the code point. Empty text is valid.
bool ValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte stands at i + extra, so that index must exist. A three-byte
    // character starting at 3 in a text of 5 bytes needs index 5 and is refused as cut off.
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // The least code point that needs this many continuation bytes. The bytes C0 80 decode to 0,
    // below 0x80, and are refused as an overlong form; surrogates and values past 0x10FFFF are
    // refused with them.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// As an upper bound on arguments this lets any number through, since no vector's size can exceed
// it.
constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

bool ParseOnOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  throw ScriptError("expected on or off, got " + word);
}

}  // namespace

ScriptRunner::ScriptRunner(App::Options options, std::ostream& o, std::ostream& e)
    : app(std::move(options)), out(o), err(e) {
  RegisterCommands();
}

ScriptRunner::~ScriptRunner() = default;

// Splits a line at white space and notes for each word the offset just past it, which FreeText
// uses to cut the raw text. A quoted word keeps its outer quotes, so that ParseValue can tell the
// text "5" from the number 5. Inside quotes a backslash is dropped and the next character taken as
// it is. A quote opens a string only at the start of a word; further in, it is an ordinary
// character.
std::vector<ScriptRunner::Word> ScriptRunner::Scan(const std::string& line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      w.push_back('"');
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          w.push_back(line[i++]);
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w.push_back(c);
        }
      }
      // FreeText scans too, so free text with a word that opens a quote and never closes it is
      // refused as well.
      if (!closed) throw ScriptError("unterminated string");
      w.push_back('"');
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
    }
    words.push_back({w, i});
  }
  return words;
}

std::vector<std::string> ScriptRunner::Tokenize(const std::string& line) {
  std::vector<std::string> words;
  for (auto& w : Scan(line)) words.push_back(w.text);
  return words;
}

// Gives what follows the first `skip` words with its inner spacing kept. For `NAME hello  world`
// and skip 1 the cut is at offset 4, and the result is `hello  world` with both blanks. Fewer
// words than `skip` give an empty text.
std::string ScriptRunner::FreeText(const std::string& rest, std::size_t skip) {
  auto words = Scan(rest);
  if (skip > words.size()) return {};
  std::size_t from = skip == 0 ? 0 : words[skip - 1].end;
  std::string text = rest.substr(std::min(from, rest.size()));
  // If only blanks are left, the search finds nothing and the erase clears the text; the next line
  // then gets npos + 1, which is 0, and erases an already empty string.
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t\r") + 1);
  // One "quoted string" and nothing after it is the string; anything else is taken as it stands.
  if (words.size() == skip + 1 && words[skip].text.front() == '"') {
    const std::string& quoted = words[skip].text;
    return quoted.substr(1, quoted.size() - 2);
  }
  return text;
}

// Follows a path such as `players[0].name` from the root: the key "players", then element 0, then
// the key "name". A missing key, an index past the end, a step into the wrong kind of value or a
// malformed index gives no value rather than an error. An empty path gives the whole root.
std::optional<nlohmann::json> ScriptRunner::Lookup(const nlohmann::json& root,
                                                   const std::string& path) {
  const nlohmann::json* cur = &root;
  std::size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '.') {
      ++i;
      continue;
    }
    if (path[i] == '[') {
      auto close = path.find(']', i);
      if (close == std::string::npos) return std::nullopt;
      std::string idx = path.substr(i + 1, close - i - 1);
      if (idx.empty() || idx.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
      }
      // The index holds digits only by now, so the conversion can fail only because the number is
      // too large.
      std::size_t k = 0;
      if (std::from_chars(idx.data(), idx.data() + idx.size(), k).ec != std::errc{}) {
        throw ScriptError("index out of range: " + idx);
      }
      if (!cur->is_array() || k >= cur->size()) return std::nullopt;
      cur = &(*cur)[k];
      i = close + 1;
      continue;
    }
    auto end = path.find_first_of(".[", i);
    std::string key = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
    if (!cur->is_object() || !cur->contains(key)) return std::nullopt;
    cur = &(*cur)[key];
    i = end == std::string::npos ? path.size() : end;
  }
  return *cur;
}

// Quotes decide the type: `"true"` is a text and `true` a boolean. A bare word that is neither a
// boolean nor a number is an error, so texts in an expect line must be quoted.
nlohmann::json ScriptRunner::ParseValue(const std::string& word) {
  if (word == "true") return true;
  if (word == "false") return false;
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
    return word.substr(1, word.size() - 2);
  }
  return ParseNumber(word, "value");
}

// Values of different kinds are never ordered: "<" and its like give false, while "==" and "!="
// still answer. Numbers get a tolerance, texts are compared byte by byte, and "has" looks for one
// equal element in an array.
bool ScriptRunner::Compare(const nlohmann::json& found, const std::string& op,
                           const nlohmann::json& expected) {
  if (op == "has") {
    if (!found.is_array()) return false;
    for (const auto& item : found) {
      if (Compare(item, "==", expected)) return true;
    }
    return false;
  }
  if (found.is_number() && expected.is_number()) {
    // The tolerance grows with the larger value and is at least 1e-6: around 1000 it is 0.001, so
    // 1000.0005 equals 1000. The strict operators demand a difference beyond it, so "==" and "<"
    // cannot both hold for the same pair.
    double a = found.get<double>(), b = expected.get<double>();
    // Stored floats come back through single precision.
    double eps = 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
    // Each numeric operator returns here, so two numbers do not reach the exact comparisons below.
    if (op == "==") return std::fabs(a - b) <= eps;
    if (op == "!=") return std::fabs(a - b) > eps;
    if (op == "<") return a < b - eps;
    if (op == "<=") return a <= b + eps;
    if (op == ">") return a > b + eps;
    if (op == ">=") return a >= b - eps;
  }
  if (op == "==") return found == expected;
  if (op == "!=") return found != expected;
  if (found.is_string() && expected.is_string()) {
    auto a = found.get<std::string>(), b = expected.get<std::string>();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
  }
  return false;
}

// A bare name must be unique, since Find would otherwise settle on one of several objects and the
// script would not know which. A name with a slash is taken as a path and skips that test. Never
// returns null.
engine::GameObject* ScriptRunner::FindObject(const std::string& nameOrPath) {
  auto& scene = Started().GetScene();
  if (nameOrPath.find('/') == std::string::npos && scene.FindAllByName(nameOrPath).size() > 1) {
    throw ScriptError("more than one object is named " + nameOrPath + "; give its path");
  }
  engine::GameObject* o = scene.Find(nameOrPath);
  if (!o) throw ScriptError("no object named " + nameOrPath);
  return o;
}

void ScriptRunner::Deliver(const std::string& what, std::function<engine::UiResult()> act) {
  // A person's input reaches the game in the input phase of the next frame.
  App& running = Started();
  if (running.Paused()) throw ScriptError("the app is in the background");
  // The callback runs inside the frame below and writes here; shared ownership keeps the value
  // alive for as long as either side holds it.
  auto result = std::make_shared<engine::UiResult>(engine::UiResult::Done);
  running.Host().input().Queue([result, act](engine::Scene&) { *result = act(); });
  running.RunFrames(1);
  // Unchanged is no complaint: setting a toggle to the state it already has is a valid step. Other
  // outcomes print a line, and the script goes on.
  if (*result != engine::UiResult::Done && *result != engine::UiResult::Unchanged) {
    err << what << ": " << engine::UiInput::Describe(*result) << ", nothing happened\n";
  }
}

namespace {

// The object itself counts as within, so a hit on the target and a hit on one of its children are
// treated alike.
bool Within(const engine::GameObject* o, const engine::GameObject& ancestor) {
  for (; o; o = o->parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

// A click at the centre of the object's rectangle, turned into a screen pixel as the window's
// input does, so that whatever lies on top there takes it. Empty when the object's own control
// took it; otherwise what became of it.
std::string ClickAsPerson(engine::Scene& scene, engine::GameObject& target) {
  using engine::UiResult;
  if (!target.activeInHierarchy()) return "inactive, nothing happened";
  engine::Canvas* canvas = engine::Canvas::RootOf(target);
  if (!canvas) return "not on the screen, nothing happened";
  // The layout is brought up to date first, because the centre below is computed from the
  // rectangle.
  canvas->ApplyLayout();
  engine::Vec2 centre = target.Position();
  // Without a rectangle the object's own position serves as the point to click. With one, the
  // local centre is used, which differs from the position when the pivot is off centre: a
  // rectangle from x = 0 and 100 wide is clicked at 50.
  if (auto* rect = target.GetComponent<engine::RectTransform>()) {
    engine::Rect r = rect->LocalRect();
    centre = rect->LocalToCanvas({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
  // The control that should answer for the target. The tap itself is aimed at a point, not at this
  // control, so comparing the two afterwards shows whether something else took it.
  engine::Selectable* wanted = engine::UiInput::HandlerOf(target);
  engine::TapResult tap = engine::UiInput::TapScreen(scene, canvas->CanvasToScreen(centre));
  if (wanted && tap.target == wanted) {
    if (tap.result == UiResult::Done || tap.result == UiResult::Unchanged) return {};
    return std::string(engine::UiInput::Describe(tap.result)) + ", nothing happened";
  }
  if (!tap.hit) return "nothing to tap there (missed), nothing happened";
  // The tap landed on the target or its child, but neither the target nor the place hit has a
  // control, so nothing covers it; it simply cannot be tapped.
  if (!wanted && !tap.target && Within(tap.hit, target)) return "not selectable, nothing happened";
  // From here on something else was on top: the control that was tapped if there is one, else the
  // object that was hit.
  engine::GameObject& top = tap.target ? tap.target->gameObject() : *tap.hit;
  // The other control really did act, so the note must not say that nothing happened.
  if (tap.result == UiResult::Done || tap.result == UiResult::Unchanged) {
    return top.Path() + " lies on top there and took the tap";
  }
  return "covered by " + top.Path() + " (" + engine::UiInput::Describe(tap.result) +
         "), nothing happened";
}

}  // namespace

// The click is worked out inside the queued callback, so position and covering objects are those
// of that frame's input phase, not of the moment the command was read. An empty note means the
// target took the tap.
void ScriptRunner::Tap(const std::string& what, engine::GameObject& target) {
  App& running = Started();
  if (running.Paused()) throw ScriptError("the app is in the background");
  auto note = std::make_shared<std::string>();
  engine::GameObject* object = &target;
  running.Host().input().Queue(
      [note, object](engine::Scene& scene) { *note = ClickAsPerson(scene, *object); });
  running.RunFrames(1);
  if (!note->empty()) err << what << ": " << *note << '\n';
}

// The gate for commands that need a running game: going through it instead of `app` turns a
// missing start into a script error. Some callers use it for that check alone and drop the result.
App& ScriptRunner::Started() {
  if (!app.Running()) throw ScriptError("the app is not started (use start)");
  return app;
}

nlohmann::json ScriptRunner::State() {
  return Snapshot(Started().GetScene());
}

// Fills the table that RunLine searches. An entry holds the function, the least and greatest
// number of arguments, the usage line and, for commands whose output expect-printed may check, a
// final true. A later entry of the same name replaces the earlier one, so the order of
// registration counts.
void ScriptRunner::RegisterCommands() {
  RegisterPanelCommands();
  RegisterScreenCommands();
  RegisterServiceCommands();
  RegisterFontCommands();
  commands["lang"] = {[this](auto& a, auto&) {
                        if (app.Running()) throw ScriptError("lang must come before start");
                        app.GetOptions().locale = a[0];
                      },
                      1, 1, "lang LOCALE"};
  commands["set"] = {[this](auto& a, const std::string& rest) {
                       const std::string& key = a[0];
                       // Only a string may run over several words, so the table allows any count
                       // and the exact count for the other types is checked here.
                       if (a[1] != "string" && a.size() != 3) {
                         throw ScriptError("usage: set KEY int|float|string VALUE");
                       }
                       auto& store = app.Store();
                       if (a[1] == "int") {
                         store.SetInt(key, ParseInt32(a[2], "int"));
                       } else if (a[1] == "float") {
                         store.SetFloat(key, static_cast<float>(ParseNumber(a[2], "float")));
                       } else if (a[1] == "string") {
                         // The key and the type are the two words skipped; the rest of the line is
                         // the value, with its inner blanks kept.
                         store.SetString(key, FreeText(rest, 2));
                       } else {
                         throw ScriptError("type must be int, float or string: " + a[1]);
                       }
                       store.Save();
                     },
                     3, kAnyCount, "set KEY int|float|string VALUE"};
  commands["start"] = {[this](auto&, auto&) {
                         if (app.Running()) throw ScriptError("the app is already started");
                         app.Launch();
                       },
                       0, 0, "start"};
  // Launches again on the same App object, without the refusal that `start` gives a running app.
  // The event position returns to 0, so the next `events` reads from the beginning of the record.
  commands["restart"] = {[this](auto&, auto&) {
                           Started();
                           app.Launch();
                           eventsSeen = 0;
                         },
                         0, 0, "restart"};
  commands["pause"] = {[this](auto& a, auto&) { Started().Pause(ParseOnOff(a[0])); }, 1, 1,
                       "pause on|off"};
  commands["advance"] = {[this](auto& a, auto&) { Started().Advance(ParseSeconds(a[0])); }, 1, 1,
                         "advance SECONDS"};
  commands["frames"] = {[this](auto& a, auto&) {
                          long n = ParseInteger(a[0], "frames");
                          if (n < 0) throw ScriptError("frames must not be negative");
                          Started().RunFrames(n);
                        },
                        1, 1, "frames N"};
  commands["rand"] = {[](auto& a, auto&) {
                        // All or nothing: a bad value queues none of the line.
                        std::vector<int> values;
                        for (auto& w : a) values.push_back(ParseInt32(w, "rand"));
                        for (int v : values) engine::Random::Force(v);
                      },
                      1, kAnyCount, "rand V..."};
  commands["dice"] = {[](auto& a, auto&) {
                        // The faces are collected and checked before any is queued, so a bad one
                        // leaves the random source untouched.
                        std::vector<int> faces;
                        for (auto& w : a) {
                          int f = ParseInt32(w, "dice");
                          if (f < 1 || f > 6) throw ScriptError("a die face is 1 to 6: " + w);
                          faces.push_back(f);
                        }
                        // The random source deals in values from 0, so face 1 is queued as 0 and
                        // face 6 as 5.
                        for (int f : faces) engine::Random::Force(f - 1);
                      },
                      1, kAnyCount, "dice F..."};
  commands["state"] = {[this](auto&, auto&) { *outPtr << State().dump() << '\n'; }, 0, 0, "state",
                       true};
  commands["expect"] = {[this](auto& a, auto&) {
                          static const char* kOps[] = {"==", "!=", "<", "<=", ">", ">=", "has"};
                          // An unknown operator is a mistake in the script and ends with 2, unlike
                          // a comparison that does not hold, which ends with 1. Without this test
                          // Compare would answer false and hide the typing error.
                          if (std::find(std::begin(kOps), std::end(kOps), a[1]) == std::end(kOps)) {
                            throw ScriptError("unknown operator " + a[1]);
                          }
                          nlohmann::json expected = ParseValue(a[2]);
                          auto found = Lookup(State(), a[0]);
                          // A path that leads nowhere fails with every operator, "!=" included, so
                          // a misspelt path cannot pass as a difference.
                          if (!found) throw ExpectFailed("found no value at " + a[0]);
                          if (!Compare(*found, a[1], expected)) {
                            throw ExpectFailed("found " + found->dump());
                          }
                        },
                        3, 3, "expect PATH OP VALUE"};
  commands["log"] = {[this](auto&, auto&) {
                       for (auto& l : logCapture.Take()) {
                         *outPtr << (l.level == engine::Log::Level::Error ? "error: " : "log: ")
                                 << l.text << '\n';
                       }
                     },
                     0, 0, "log", true};
  commands["sounds"] = {[this](auto&, auto&) {
                          const auto& rec = engine::Audio::Records();
                          // If the record is shorter than the position, it was emptied in between;
                          // reading starts again from its beginning.
                          if (soundsSeen > rec.size()) soundsSeen = 0;
                          *outPtr << "sounds:";
                          for (std::size_t i = soundsSeen; i < rec.size(); ++i) {
                            // Clips for which the audio manager gives a negative number are left
                            // out of the list.
                            int id = AudioManager::SoundIdOfClip(rec[i].clip);
                            if (id >= 0) *outPtr << ' ' << id;
                          }
                          *outPtr << '\n';
                          // What was printed is not kept: a long script stays the same size.
                          engine::Audio::ClearRecords();
                          soundsSeen = 0;
                        },
                        0, 0, "sounds", true};
  commands["events"] = {
      [this](auto&, auto&) {
        // The record keeps only the latest events; the count runs on.
        if (eventsSeen > RemoteServicesManager::LoggedEventCount()) {
          // A count below the one remembered means that counting began anew, so the old position
          // no longer points at anything.
          eventsSeen = 0;
        }
        for (const auto& name : RemoteServicesManager::LoggedEventsSince(eventsSeen)) {
          *outPtr << "event: " << name << '\n';
        }
        // Moving the position to the full count makes the next call print only what is logged
        // after this one.
        eventsSeen = RemoteServicesManager::LoggedEventCount();
      },
      0, 0, "events", true};
  commands["prefs"] = {[this](auto& a, auto&) {
                         auto& store = app.Store();
                         // Entries are (key, value as text, type).
                         for (auto& [key, value, type] : store.Entries()) {
                           if (key == a[0]) {
                             *outPtr << key << ' ' << value << '\n';
                             return;
                           }
                         }
                         *outPtr << a[0] << " absent\n";
                       },
                       1, 1, "prefs KEY", true};
  commands["expect-printed"] = {
      [this](auto&, const std::string& rest) {
        std::string want = FreeText(rest, 0);
        // A whole line has to match, not a part of it. Commands that are not marked as printing
        // leave the last output alone, so an `advance` may stand between the output and this
        // check.
        for (auto& l : lastPrinted) {
          if (l == want) return;
        }
        std::string found;
        for (auto& l : lastPrinted) found += "\n  " + l;
        throw ExpectFailed("no line \"" + want +
                           "\" in the last output:" + (found.empty() ? " nothing" : found));
      },
      1, kAnyCount, "expect-printed TEXT"};
  commands["tap"] = {[this](auto& a, auto&) {
                       App& running = Started();
                       engine::GameObject* target = nullptr;
                       std::string what = a[0];
                       // The first word picks the form: `die`, `pin` and `flag` with a number
                       // address objects by seat and number, anything else is a name or path. The
                       // table admits one to three arguments for all forms, so each form checks
                       // its own count.
                       if (a[0] == "die") {
                         if (a.size() != 2) throw ScriptError("usage: tap die N");
                         int seat = ParseInt32(a[1], "seat");
                         if (seat < 1 || seat > 4) throw ScriptError("a seat is 1 to 4");
                         target = DieObject(running.GetScene(), seat);
                         what = "die " + a[1];
                       } else if (a[0] == "pin") {
                         if (a.size() != 3) throw ScriptError("usage: tap pin N K");
                         int seat = ParseInt32(a[1], "seat");
                         int pin = ParseInt32(a[2], "pin");
                         if (seat < 1 || seat > 4 || pin < 1 || pin > 4) {
                           throw ScriptError("a seat and a pin are 1 to 4");
                         }
                         target = PinObject(running.GetScene(), seat, pin);
                         what = "pin " + a[1] + " " + a[2];
                       } else if (a[0] == "flag" && a.size() > 1) {
                         // Alone, `flag` is the options panel's button of that name.
                         if (a.size() != 2) throw ScriptError("usage: tap flag N");
                         int number = ParseInt32(a[1], "flag");
                         if (number < 1 || number > 40) throw ScriptError("a flag is 1 to 40");
                         target = FlagObject(number);
                         what = "flag " + a[1];
                       } else {
                         if (a.size() != 1) throw ScriptError("usage: tap NAME");
                         target = FindObject(a[0]);
                       }
                       // FindObject throws by itself; this catches the lookups by number, such as
                       // a flag for which the picker has no button.
                       if (!target) throw ScriptError("no object for " + what);
                       Tap("tap " + what, *target);
                     },
                     1, 3, "tap NAME | tap die N | tap pin N K | tap flag N"};
  commands["toggle"] = {[this](auto& a, auto&) {
                          // The word is checked before the object is looked up, so a bad state is
                          // reported even if the name is wrong too.
                          bool on = ParseOnOff(a[1]);
                          auto* toggle = FindObject(a[0])->template GetComponent<engine::Toggle>();
                          if (!toggle) throw ScriptError(a[0] + " is not a toggle");
                          Deliver("toggle " + a[0],
                                  [toggle, on] { return engine::UiInput::SetToggle(*toggle, on); });
                        },
                        2, 2, "toggle NAME on|off"};
  commands["type"] = {[this](auto& a, const std::string& rest) {
                        auto* field = FindObject(a[0])->template GetComponent<engine::InputField>();
                        if (!field) throw ScriptError(a[0] + " is not a text field");
                        // Only the object's name is skipped; the remaining words form one text, so
                        // quotes are needed only to keep blanks at its ends.
                        std::string text = FreeText(rest, 1);
                        if (!ValidUtf8(text)) throw ScriptError("the text is not valid UTF-8");
                        Deliver("type " + a[0],
                                [field, text] { return engine::UiInput::TypeText(*field, text); });
                      },
                      2, kAnyCount, "type NAME TEXT"};
  commands["key"] = {
      [this](auto& a, auto&) {
        engine::KeyCode key;
        if (a[0] == "back")
          key = engine::KeyCode::Escape;
        else if (a[0] == "space")
          key = engine::KeyCode::Space;
        else
          throw ScriptError("the keys are back and space");
        App& running = Started();
        // The key press is queued like a tap, so the game sees it in the input phase of the frame
        // run next.
        running.Host().input().Queue([key](engine::Scene&) { engine::Input::Tap(key); });
        running.RunFrames(1);
      },
      1, 1, "key back|space"};
  commands["settle"] = {
      [this](auto& a, auto&) {
        // Without an argument the limit is 600 seconds of game time, the same figure the error
        // message below names.
        double max = a.empty() ? 600.0 : ParseSeconds(a[0]);
        App& running = Started();
        if (running.Paused()) throw ScriptError("the app is in the background");
        auto& scene = running.GetScene();
        // Frames run until the match is at rest. Reaching the limit first is a script error, so a
        // match that never comes to rest ends the script instead of holding it up forever.
        if (!running.Host().RunUntil([&scene] { return MatchSettled(scene); }, max)) {
          throw ScriptError("did not settle within " + (a.empty() ? std::string("600") : a[0]) +
                            " seconds");
        }
      },
      0, 1, "settle [MAXSECONDS]"};
  commands["where"] = {[this](auto& a, auto&) {
                         engine::GameObject* o = FindObject(a[0]);
                         // Sizes and positions are brought up to date first, or the numbers
                         // printed could be those of an earlier layout.
                         if (auto* canvas = engine::Canvas::RootOf(*o)) canvas->ApplyLayout();
                         auto* rect = o->GetComponent<engine::RectTransform>();
                         if (!rect) throw ScriptError(a[0] + " has no rectangle");
                         engine::Rect r = rect->Rect();
                         *outPtr << a[0] << ' ' << r.x + r.width / 2 << ' ' << r.y + r.height / 2
                                 << ' ' << r.width << ' ' << r.height
                                 << (o->activeInHierarchy() ? " shown" : " hidden") << '\n';
                       },
                       1, 1, "where NAME", true};
  commands["config"] = {[this](auto& a, auto&) {
                          // The values remote configuration sets at start.
                          static const std::map<std::string, int*> kFields = {
                              {"AI_CONTROL", &Player::AI_CONTROL},
                              {"HOME_PLAYER_BOOST", &Player::HOME_PLAYER_BOOST},
                              {"DICE_ONE_BLOCKED", &Player::DICE_ONE_BLOCKED},
                              {"EQU_MODE", &GameManager::EQU_MODE}};
                          // Called for its check alone: the fields are static and could be written
                          // without a running game.
                          Started();
                          // The wait must come before the write: remote configuration sets the
                          // same fields during start, and a value written earlier could be
                          // replaced by it.
                          AwaitServicesStartUp();
                          auto it = kFields.find(a[0]);
                          if (it == kFields.end()) {
                            throw ScriptError(
                                "config knows AI_CONTROL, HOME_PLAYER_BOOST, "
                                "DICE_ONE_BLOCKED and EQU_MODE, not " +
                                a[0]);
                          }
                          *it->second = ParseInt32(a[1], "config");
                        },
                        2, 2, "config NAME VALUE"};
  commands["reset-settings"] = {[this](auto&, auto&) {
                                  // The check for a started app comes first, so that its absence
                                  // is not reported as a missing GameManager.
                                  Started();
                                  if (!GameManager::instance) throw ScriptError("no GameManager");
                                  GameManager::instance->ResetUserSettings();
                                },
                                0, 0, "reset-settings"};
  // Must come after the `tap` entry above: it takes that entry's function and wraps it in a new
  // one. Called earlier, it would wrap an empty function, and the plain `tap` would then replace
  // the wrapper.
  RegisterResumeCommands();
  RegisterShopCommands();
}

// Takes one line through its stages: cut the comment, check the encoding, split, look up, check
// the argument count, run, then pass on the output. A blank line or one with only a comment does
// nothing. Every failure leaves as an exception.
void ScriptRunner::RunLine(const std::string& raw) {
  std::string line = raw;
  // '#' starts a comment, unless it stands inside a quoted string.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A quote after a backslash does not end the string. In `type NAME "a # b" # note` the first #
    // is inside the quotes and stays; the second cuts the line.
    if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
    if (line[i] == '#' && !quoted) {
      line.resize(i);
      break;
    }
  }
  // Scripts are UTF-8 text: a stray byte would reach the snapshot, which cannot print it.
  if (!ValidUtf8(line)) throw ScriptError("the text is not valid UTF-8");
  auto words = Tokenize(line);
  if (words.empty()) return;
  auto it = commands.find(words[0]);
  if (it == commands.end()) throw ScriptError("unknown command: " + words[0]);
  std::vector<std::string> args(words.begin() + 1, words.end());
  const Command& c = it->second;
  // The handlers index their arguments without testing, relying on this check: one with a least
  // count of 1 may read a[0] at once.
  if (args.size() < c.minArgs || args.size() > c.maxArgs) {
    throw ScriptError(std::string("usage: ") + c.usage);
  }
  // The text after the command word, for commands that take free text.
  auto start = line.find(words[0]) + words[0].size();
  // The raw text is cut from the line rather than joined from the words, since joining would lose
  // the spacing and the escapes that FreeText needs.
  std::string rest = line.substr(start);
  rest.erase(0, rest.find_first_not_of(" \t"));
  rest.erase(rest.find_last_not_of(" \t\r") + 1);
  // Commands print into a buffer first, so that expect-printed can look at the last output.
  std::ostringstream captured;
  // The printing commands write through outPtr, which points at the buffer only while the command
  // runs and must be set back on both ways out; the buffer dies with this call.
  std::ostream* realOut = &out;
  outPtr = &captured;
  try {
    c.run(args, rest);
  } catch (...) {
    // What was printed before the failure still reaches the real output, but the remembered lines
    // stay those of the previous printing command.
    outPtr = realOut;
    *realOut << captured.str();
    throw;
  }
  outPtr = realOut;
  // A printing command replaces the remembered lines even when it printed nothing, so old output
  // cannot satisfy a later check.
  if (c.prints) {
    lastPrinted.clear();
    std::istringstream lines(captured.str());
    for (std::string l; std::getline(lines, l);) lastPrinted.push_back(l);
  }
  out << captured.str();
}

// Runs the lines in order and stops at the first failure. The result is 0 when all lines passed
// (an empty text does), 1 for an expectation that did not hold and 2 for a mistake in the script
// or in the forced random values. Lines are counted from 1, blank ones and comments included.
int ScriptRunner::RunText(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    try {
      RunLine(line);
    } catch (const ExpectFailed& e) {
      // The output is flushed before the message is written, so that what the script printed comes
      // ahead of its error when both streams go to the same place.
      out.flush();
      err << name << ':' << number << ": expect failed: " << e.what() << '\n';
      return 1;
    } catch (const ScriptError& e) {
      out.flush();
      err << name << ':' << number << ": " << e.what() << '\n';
      return 2;
    } catch (const engine::ForcedRandomError& e) {
      out.flush();
      err << name << ':' << number << ": " << e.what() << '\n';
      return 2;
    }
  }
  return 0;
}

int ScriptRunner::RunFile(const std::string& file) {
  std::error_code ec;
  // A folder opens as a stream on Linux and reads as nothing: an empty script that passes.
  if (std::filesystem::is_directory(file, ec)) {
    err << file << ":0: cannot read the script: it is a folder\n";
    return 2;
  }
  // Binary mode leaves the bytes as they are; the carriage return of a Windows line end is then
  // treated as white space when the line is split.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << file << ":0: cannot read the script\n";
    return 2;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  // Opening may succeed and reading still fail, so the stream is tested again before the text is
  // run; a partly read script could otherwise pass.
  if (in.bad()) {
    err << file << ":0: cannot read the script\n";
    return 2;
  }
  return RunText(buf.str(), file);
}

}  // namespace brisquel
