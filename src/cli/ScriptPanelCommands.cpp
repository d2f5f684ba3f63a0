/*
 * Adds the script commands that move a slider, print a text and tap a bare point, and finds a
 * language flag's button for the tap command. A slider change goes through Deliver, while tap-at
 * queues its own callback because it reports which object was hit as well as the outcome. Printing
 * a text only reads the object and runs no frame.
 */
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace brisquel {

namespace {

// The whole word must be used up: "12px" reads as 12 with two characters used, so it falls through
// to the last throw. The words "inf" and "nan" are parsed too, and isfinite turns them away.
float ParseCoordinate(const std::string& word, const char* what) {
  try {
    std::size_t used = 0;
    float v = std::stof(word, &used);
    if (used == word.size() && std::isfinite(v)) return v;
  } catch (const std::out_of_range&) {
    throw ScriptError(std::string("out of range for ") + what + ": " + word);
  } catch (const std::invalid_argument&) {
  }
  throw ScriptError(std::string("not a number for ") + what + ": " + word);
}

// What a text shows: a text field's typed text, else the object's own text.
const std::string* ContentOf(engine::GameObject& o) {
  if (auto* field = o.GetComponent<engine::InputField>()) return &field->text();
  if (auto* text = o.GetComponent<engine::Text>()) return &text->text;
  return nullptr;
}

}  // namespace

// Answers null when no button carries the number, which the tap command reports. The whole
// remainder of the name is compared, so flag 1 does not match a button ending in 12. Inactive
// buttons are searched as well.
engine::GameObject* ScriptRunner::FlagObject(int number) {
  engine::GameObject* panel = Started().GetScene().Find("panelFlags");
  if (!panel) throw ScriptError("the scene has no language picker (panelFlags)");
  // A flag button's name is a six-character prefix and its number.
  const std::string wanted = std::to_string(number);
  for (auto* button : panel->GetComponentsInChildren<engine::Button>(true)) {
    const std::string& name = button->gameObject().name;
    // The length test also keeps compare from throwing on a name shorter than the prefix.
    if (name.size() > 6 && name.compare(6, std::string::npos, wanted) == 0) {
      return &button->gameObject();
    }
  }
  return nullptr;
}

void ScriptRunner::RegisterPanelCommands() {
  commands["slide"] = {[this](auto& a, auto&) {
                         auto* slider = FindObject(a[0])->template GetComponent<engine::Slider>();
                         if (!slider) throw ScriptError(a[0] + " is not a slider");
                         float value = ParseCoordinate(a[1], "slide");
                         Deliver("slide " + a[0], [slider, value] {
                           return engine::UiInput::SetSlider(*slider, value);
                         });
                       },
                       2, 2, "slide NAME VALUE"};
  commands["text"] = {[this](auto& a, auto&) {
                        const std::string* content = ContentOf(*FindObject(a[0]));
                        if (!content) throw ScriptError(a[0] + " holds no text");
                        *outPtr << a[0] << ' ' << nlohmann::json(*content).dump() << '\n';
                      },
                      1, 1, "text NAME", true};
  commands["tap-at"] = {
      [this](auto& a, auto&) {
        engine::Vec2 point{ParseCoordinate(a[0], "x"), ParseCoordinate(a[1], "y")};
        App& running = Started();
        if (running.Paused()) throw ScriptError("the app is in the background");
        // Shared with the queued callback, which fills it during the frame below; it is read only
        // after that frame.
        auto result = std::make_shared<engine::TapResult>();
        running.Host().input().Queue([result, point](engine::Scene& scene) {
          *result = engine::UiInput::Tap(scene, point);
        });
        running.RunFrames(1);
        // A miss or a refused tap goes to the error stream and the script carries on; only a
        // ScriptError stops it.
        if (!result->hit) {
          err << "tap-at " << a[0] << ' ' << a[1] << ": nothing there\n";
        } else if (result->result != engine::UiResult::Done &&
                   result->result != engine::UiResult::Unchanged) {
          err << "tap-at " << a[0] << ' ' << a[1] << ": " << result->hit->Path() << " ("
              << engine::UiInput::Describe(result->result) << "), nothing happened\n";
        }
      },
      2, 2, "tap-at X Y"};
}

}  // namespace brisquel
