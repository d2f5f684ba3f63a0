#include "cli/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "rules/Player.h"
#include "scene/ScriptHooks.h"
#include "scene/Snapshot.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

namespace {

double ParseNumber(const std::string& word, const char* what) {
  try {
    std::size_t used = 0;
    double v = std::stod(word, &used);
    if (used == word.size() && std::isfinite(v)) return v;
  } catch (const std::exception&) {
  }
  throw ScriptError(std::string("not a number for ") + what + ": " + word);
}

long ParseInteger(const std::string& word, const char* what) {
  try {
    std::size_t used = 0;
    long v = std::stol(word, &used);
    if (used == word.size()) return v;
  } catch (const std::exception&) {
  }
  throw ScriptError(std::string("not an integer for ") + what + ": " + word);
}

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

std::vector<std::string> ScriptRunner::Tokenize(const std::string& line) {
  std::vector<std::string> words;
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
      if (!closed) throw ScriptError("unterminated string");
      w.push_back('"');
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
    }
    words.push_back(w);
  }
  return words;
}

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
      std::size_t k = std::stoul(idx);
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

nlohmann::json ScriptRunner::ParseValue(const std::string& word) {
  if (word == "true") return true;
  if (word == "false") return false;
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
    return word.substr(1, word.size() - 2);
  }
  return ParseNumber(word, "value");
}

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
    double a = found.get<double>(), b = expected.get<double>();
    // Stored floats come back through single precision.
    double eps = 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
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
  auto result = std::make_shared<engine::UiResult>(engine::UiResult::Done);
  running.Host().input().Queue([result, act](engine::Scene&) { *result = act(); });
  running.RunFrames(1);
  if (*result != engine::UiResult::Done && *result != engine::UiResult::Unchanged) {
    err << what << ": " << engine::UiInput::Describe(*result) << ", nothing happened\n";
  }
}

App& ScriptRunner::Started() {
  if (!app.Running()) throw ScriptError("the app is not started (use start)");
  return app;
}

nlohmann::json ScriptRunner::State() {
  return Snapshot(Started().GetScene());
}

void ScriptRunner::RegisterCommands() {
  commands["lang"] = {[this](auto& a, auto&) {
                        if (app.Running()) throw ScriptError("lang must come before start");
                        app.GetOptions().locale = a[0];
                      },
                      1, 1, "lang LOCALE"};
  commands["set"] = {[this](auto& a, auto&) {
                       auto& store = app.Store();
                       const std::string& key = a[0];
                       if (a[1] == "int") {
                         long v = ParseInteger(a[2], "int");
                         if (v < INT32_MIN || v > INT32_MAX) throw ScriptError("int out of range");
                         store.SetInt(key, static_cast<int>(v));
                       } else if (a[1] == "float") {
                         store.SetFloat(key, static_cast<float>(ParseNumber(a[2], "float")));
                       } else if (a[1] == "string") {
                         nlohmann::json v = ParseValue(a[2]);
                         store.SetString(key, v.is_string() ? v.get<std::string>() : a[2]);
                       } else {
                         throw ScriptError("type must be int, float or string: " + a[1]);
                       }
                       store.Save();
                     },
                     3, 3, "set KEY int|float|string VALUE"};
  commands["start"] = {[this](auto&, auto&) {
                         if (app.Running()) throw ScriptError("the app is already started");
                         app.Launch();
                       },
                       0, 0, "start"};
  commands["restart"] = {[this](auto&, auto&) {
                           Started();
                           app.Launch();
                           eventsSeen = 0;
                         },
                         0, 0, "restart"};
  commands["pause"] = {[this](auto& a, auto&) { Started().Pause(ParseOnOff(a[0])); }, 1, 1,
                       "pause on|off"};
  commands["advance"] = {[this](auto& a, auto&) {
                           double s = ParseNumber(a[0], "seconds");
                           if (s < 0) throw ScriptError("seconds must not be negative");
                           Started().Advance(s);
                         },
                         1, 1, "advance SECONDS"};
  commands["frames"] = {[this](auto& a, auto&) {
                          long n = ParseInteger(a[0], "frames");
                          if (n < 0) throw ScriptError("frames must not be negative");
                          Started().RunFrames(n);
                        },
                        1, 1, "frames N"};
  commands["rand"] = {[](auto& a, auto&) {
                        for (auto& w : a) {
                          engine::Random::Force(static_cast<int>(ParseInteger(w, "rand")));
                        }
                      },
                      1, 1000, "rand V..."};
  commands["dice"] = {[](auto& a, auto&) {
                        for (auto& w : a) {
                          long f = ParseInteger(w, "dice");
                          if (f < 1 || f > 6) throw ScriptError("a die face is 1 to 6: " + w);
                          engine::Random::Force(static_cast<int>(f - 1));
                        }
                      },
                      1, 1000, "dice F..."};
  commands["state"] = {[this](auto&, auto&) { *outPtr << State().dump() << '\n'; }, 0, 0, "state"};
  commands["expect"] = {[this](auto& a, auto&) {
                          static const char* kOps[] = {"==", "!=", "<", "<=", ">", ">=", "has"};
                          if (std::find(std::begin(kOps), std::end(kOps), a[1]) == std::end(kOps)) {
                            throw ScriptError("unknown operator " + a[1]);
                          }
                          nlohmann::json expected = ParseValue(a[2]);
                          auto found = Lookup(State(), a[0]);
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
                     0, 0, "log"};
  commands["sounds"] = {[this](auto&, auto&) {
                          const auto& rec = engine::Audio::Records();
                          if (soundsSeen > rec.size()) soundsSeen = 0;
                          *outPtr << "sounds:";
                          for (std::size_t i = soundsSeen; i < rec.size(); ++i) {
                            int id = AudioManager::SoundIdOfClip(rec[i].clip);
                            if (id >= 0) *outPtr << ' ' << id;
                          }
                          *outPtr << '\n';
                          soundsSeen = rec.size();
                        },
                        0, 0, "sounds"};
  commands["events"] = {[this](auto&, auto&) {
                          const auto& ev = RemoteServicesManager::LoggedEvents();
                          if (eventsSeen > ev.size()) eventsSeen = 0;
                          for (std::size_t i = eventsSeen; i < ev.size(); ++i) {
                            *outPtr << "event: " << ev[i] << '\n';
                          }
                          eventsSeen = ev.size();
                        },
                        0, 0, "events"};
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
                       1, 1, "prefs KEY"};
  commands["expect-printed"] = {
      [this](auto&, const std::string& rest) {
        std::string want = rest;
        if (want.size() >= 2 && want.front() == '"' && want.back() == '"')
          want = want.substr(1, want.size() - 2);
        for (auto& l : lastPrinted) {
          if (l == want) return;
        }
        std::string found;
        for (auto& l : lastPrinted) found += "\n  " + l;
        throw ExpectFailed("no line \"" + want +
                           "\" in the last output:" + (found.empty() ? " nothing" : found));
      },
      1, 1000, "expect-printed TEXT"};
  commands["tap"] = {[this](auto& a, auto&) {
                       App& running = Started();
                       engine::GameObject* target = nullptr;
                       std::string what = a[0];
                       if (a[0] == "die") {
                         if (a.size() != 2) throw ScriptError("usage: tap die N");
                         int seat = static_cast<int>(ParseInteger(a[1], "seat"));
                         if (seat < 1 || seat > 4) throw ScriptError("a seat is 1 to 4");
                         target = DieObject(running.GetScene(), seat);
                         what = "die " + a[1];
                       } else if (a[0] == "pin") {
                         if (a.size() != 3) throw ScriptError("usage: tap pin N K");
                         int seat = static_cast<int>(ParseInteger(a[1], "seat"));
                         int pin = static_cast<int>(ParseInteger(a[2], "pin"));
                         if (seat < 1 || seat > 4 || pin < 1 || pin > 4) {
                           throw ScriptError("a seat and a pin are 1 to 4");
                         }
                         target = PinObject(running.GetScene(), seat, pin);
                         what = "pin " + a[1] + " " + a[2];
                       } else {
                         if (a.size() != 1) throw ScriptError("usage: tap NAME");
                         target = FindObject(a[0]);
                       }
                       if (!target) throw ScriptError("no object for " + what);
                       Deliver("tap " + what, [target] { return engine::UiInput::Click(*target); });
                     },
                     1, 3, "tap NAME | tap die N | tap pin N K"};
  commands["toggle"] = {[this](auto& a, auto&) {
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
                        std::string text = rest.substr(rest.find(a[0]) + a[0].size());
                        text.erase(0, text.find_first_not_of(" \t"));
                        nlohmann::json v = ParseValue(text.empty() ? "\"\"" : text);
                        if (v.is_string()) text = v.get<std::string>();
                        Deliver("type " + a[0],
                                [field, text] { return engine::UiInput::TypeText(*field, text); });
                      },
                      2, 1000, "type NAME TEXT"};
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
        running.Host().input().Queue([key](engine::Scene&) { engine::Input::Tap(key); });
        running.RunFrames(1);
      },
      1, 1, "key back|space"};
  commands["settle"] = {
      [this](auto& a, auto&) {
        double max = a.empty() ? 600.0 : ParseNumber(a[0], "seconds");
        if (max < 0) throw ScriptError("seconds must not be negative");
        App& running = Started();
        if (running.Paused()) throw ScriptError("the app is in the background");
        auto& scene = running.GetScene();
        if (!running.Host().RunUntil([&scene] { return MatchSettled(scene); }, max)) {
          throw ScriptError("did not settle within " + (a.empty() ? std::string("600") : a[0]) +
                            " seconds");
        }
      },
      0, 1, "settle [MAXSECONDS]"};
  commands["where"] = {[this](auto& a, auto&) {
                         engine::GameObject* o = FindObject(a[0]);
                         if (auto* canvas = engine::Canvas::RootOf(*o)) canvas->ApplyLayout();
                         auto* rect = o->GetComponent<engine::RectTransform>();
                         if (!rect) throw ScriptError(a[0] + " has no rectangle");
                         engine::Rect r = rect->Rect();
                         *outPtr << a[0] << ' ' << r.x + r.width / 2 << ' ' << r.y + r.height / 2
                                 << ' ' << r.width << ' ' << r.height
                                 << (o->activeInHierarchy() ? " shown" : " hidden") << '\n';
                       },
                       1, 1, "where NAME"};
  commands["config"] = {[this](auto& a, auto&) {
                          // The values remote configuration sets at start.
                          static const std::map<std::string, int*> kFields = {
                              {"AI_CONTROL", &Player::AI_CONTROL},
                              {"HOME_PLAYER_BOOST", &Player::HOME_PLAYER_BOOST},
                              {"DICE_ONE_BLOCKED", &Player::DICE_ONE_BLOCKED},
                              {"EQU_MODE", &GameManager::EQU_MODE}};
                          Started();
                          auto it = kFields.find(a[0]);
                          if (it == kFields.end()) {
                            throw ScriptError(
                                "config knows AI_CONTROL, HOME_PLAYER_BOOST, "
                                "DICE_ONE_BLOCKED and EQU_MODE, not " +
                                a[0]);
                          }
                          long v = ParseInteger(a[1], "config");
                          if (v < INT32_MIN || v > INT32_MAX) throw ScriptError("out of range");
                          *it->second = static_cast<int>(v);
                        },
                        2, 2, "config NAME VALUE"};
  commands["reset-settings"] = {[this](auto&, auto&) {
                                  Started();
                                  if (!GameManager::instance) throw ScriptError("no GameManager");
                                  GameManager::instance->ResetUserSettings();
                                },
                                0, 0, "reset-settings"};
}

void ScriptRunner::RunLine(const std::string& raw) {
  std::string line = raw;
  // '#' starts a comment, unless it stands inside a quoted string.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
    if (line[i] == '#' && !quoted) {
      line.resize(i);
      break;
    }
  }
  auto words = Tokenize(line);
  if (words.empty()) return;
  auto it = commands.find(words[0]);
  if (it == commands.end()) throw ScriptError("unknown command: " + words[0]);
  std::vector<std::string> args(words.begin() + 1, words.end());
  const Command& c = it->second;
  if (args.size() < c.minArgs || args.size() > c.maxArgs) {
    throw ScriptError(std::string("usage: ") + c.usage);
  }
  // The text after the command word, for commands that take free text.
  auto start = line.find(words[0]) + words[0].size();
  std::string rest = line.substr(start);
  rest.erase(0, rest.find_first_not_of(" \t"));
  rest.erase(rest.find_last_not_of(" \t\r") + 1);
  // Commands print into a buffer first, so that expect-printed can look at the last output.
  std::ostringstream captured;
  std::ostream* realOut = &out;
  outPtr = &captured;
  try {
    c.run(args, rest);
  } catch (...) {
    outPtr = realOut;
    *realOut << captured.str();
    throw;
  }
  outPtr = realOut;
  if (words[0] != "expect-printed" && !captured.str().empty()) {
    lastPrinted.clear();
    std::istringstream lines(captured.str());
    for (std::string l; std::getline(lines, l);) lastPrinted.push_back(l);
  }
  out << captured.str();
}

int ScriptRunner::RunText(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    try {
      RunLine(line);
    } catch (const ExpectFailed& e) {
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
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << file << ":0: cannot read the script\n";
    return 2;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return RunText(buf.str(), file);
}

}  // namespace brisquel
