/*
 * Holds a line of UTF-8 text that is edited in whole code points, and blinks a caret while
 * focused. ActivateInputField gives the focus that Type and Backspace need; DeactivateInputField
 * takes it away and fires onEndEdit. An edit changes the value, then the label, and only then
 * notifies, so onValueChanged listeners find both up to date.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The byte length of the code point starting at `at`; a stray byte counts as one character.
std::size_t CodePointLength(const std::string& s, std::size_t at) {
  // Counts at least one byte even for malformed text, so loops that step by this length always
  // move on.
  std::size_t end = at + 1;
  while (end < s.size() && IsContinuation(static_cast<unsigned char>(s[end]))) ++end;
  return end - at;
}

std::size_t CountCodePoints(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += CodePointLength(s, i)) ++n;
  return n;
}

std::string TruncateCodePoints(const std::string& s, std::size_t limit) {
  std::size_t i = 0;
  // For "aéb" and a limit of 2 this steps 1 and then 2 bytes, and keeps the first 3.
  for (std::size_t n = 0; i < s.size() && n < limit; ++n) i += CodePointLength(s, i);
  return s.substr(0, i);
}

// A name longer than its box would run over the field's edges and off the screen: one line that
// shrinks instead.
void FitToBox(Graphic* graphic) {
  auto* text = dynamic_cast<Text*>(graphic);
  if (!text) return;
  text->wrap = false;
  // A text that already fits itself keeps its own size limits.
  if (text->bestFit) return;
  text->bestFit = true;
  text->bestFitMaxSize = text->fontSize;
  // A font size of 30 may shrink to 15; the floor of 1 keeps size 1 from halving to 0.
  text->bestFitMinSize = std::max(1, text->fontSize / 2);
}
}  // namespace

void InputField::Start() {
  FitToBox(textComponent);
  FitToBox(placeholder);
}

InputField* InputField::FocusedIn(Scene& scene) {
  for (auto& root : scene.roots()) {
    for (InputField* f : root->GetComponentsInChildren<InputField>(false)) {
      if (f->isFocused()) return f;
    }
  }
  return nullptr;
}

InputField* InputField::Showing(const Text& text) {
  GameObject& own = text.gameObject();
  // Looks at the text's own object and its direct parent, no higher.
  for (GameObject* o : {&own, own.parent()}) {
    auto* field = o ? o->GetComponent<InputField>() : nullptr;
    if (field && (field->textComponent == &text || field->placeholder == &text)) return field;
  }
  return nullptr;
}

bool InputField::caretVisible() const {
  return focused && caretOn && !readOnly && IsInteractable();
}

void InputField::RestartBlink() {
  caretOn = true;
  // The old step must stop first, or two would toggle the same flag; 0 means none is running.
  if (blinkStep != 0) StopStep(blinkStep);
  blinkStep = StartStep(Blink());
}

Step InputField::Blink() {
  while (focused) {
    // The floor keeps a zero or negative period from toggling the caret without a pause.
    co_await WaitSeconds{std::max(caretBlinkSeconds, 0.05f)};
    caretOn = !caretOn;
  }
}

void InputField::ActivateInputField() {
  focused = true;
  RestartBlink();
}

void InputField::Set(const std::string& text, bool notify) {
  std::string next = characterLimit > 0
                         ? TruncateCodePoints(text, static_cast<std::size_t>(characterLimit))
                         : text;
  // Compared before the move below empties `next`. The label is refreshed even when nothing
  // changed.
  bool changed = next != value;
  value = std::move(next);
  UpdateLabel();
  if (changed && notify) onValueChanged.Invoke(value);
}

bool InputField::Full() const {
  return characterLimit > 0 && CountCodePoints(value) >= static_cast<std::size_t>(characterLimit);
}

int InputField::Type(const std::string& utf8) {
  if (!focused || readOnly) return 0;
  int taken = 0;
  // The limit is checked again before each character, as the value grows and listeners run in
  // between.
  for (std::size_t i = 0; i < utf8.size() && !Full();) {
    std::size_t len = CodePointLength(utf8, i);
    value += utf8.substr(i, len);
    i += len;
    ++taken;
    UpdateLabel();
    onValueChanged.Invoke(value);
  }
  if (taken > 0) RestartBlink();
  return taken;
}

void InputField::Backspace() {
  if (!focused || readOnly || value.empty()) return;
  std::size_t end = value.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(value[end]))) --end;
  value.erase(end);
  UpdateLabel();
  RestartBlink();
  onValueChanged.Invoke(value);
}

void InputField::DeactivateInputField() {
  // A second call does nothing, so onEndEdit fires once per focus.
  if (!focused) return;
  focused = false;
  caretOn = false;
  if (blinkStep != 0) StopStep(blinkStep);
  blinkStep = 0;
  onEndEdit.Invoke(value);
}

void InputField::OnPointerClick(Vec2 /*canvasPoint*/) {
  ActivateInputField();
}

void InputField::UpdateLabel() {
  if (textComponent) textComponent->text = value;
  if (placeholder) placeholder->SetEnabled(value.empty());
}

}  // namespace engine
