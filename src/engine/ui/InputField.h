#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Scene;
class Text;

/// A one-line text entry. Setting the text from code fires onValueChanged when it changes; a
/// person's tap focuses the field, each typed character fires onValueChanged, and leaving the field
/// (Enter, a tap elsewhere, the field going inactive) fires onEndEdit with the final text.
/// characterLimit counts characters (UTF-8 code points), not bytes; 0 means no limit. The field
/// shows its text in textComponent and shows the placeholder only while the text is empty.
///
/// Both texts stay inside the field: when the field starts they are set to one line that shrinks
/// to fit their rectangle less textPadding at each side (down to half their size), and the
/// drawing back end clips them to that.
/// While the field is edited a caret blinks at the end of the text (at the start of the
/// placeholder while the text is empty): shown at once on focus and on every keystroke, then
/// hidden and shown every caretBlinkSeconds.
class InputField : public Selectable {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  int characterLimit = 0;
  /// A read-only field can be focused but not typed into.
  bool readOnly = false;
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  /// Canvas units at the left and right of the texts kept clear of them, for the field's rim.
  float textPadding = 10.0f;
  /// Seconds the caret is shown, then hidden, while the field is edited (scaled time).
  float caretBlinkSeconds = 0.5f;

  const std::string& text() const { return value; }
  /// Truncated to characterLimit.
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

  bool isFocused() const { return focused; }
  void ActivateInputField();
  /// Leaves the field, firing onEndEdit when it was focused.
  void DeactivateInputField();
  /// Whether the caret shows now: the field is focused, can be typed into, and the blink is in its
  /// shown half.
  bool caretVisible() const;

  /// Keyboard input while focused: appends the characters of `utf8` one by one while the limit
  /// allows, firing onValueChanged for each; returns how many were taken.
  int Type(const std::string& utf8);
  /// Removes the last character while focused.
  void Backspace();

  void OnPointerClick(Vec2 canvasPoint) override;
  void Start() override;
  void OnDisable() override { DeactivateInputField(); }

  /// The field of `scene` that has the focus, if any (active in the hierarchy and focused): what
  /// typing goes to, so that keys mean text and not shortcuts while it has one.
  static InputField* FocusedIn(Scene& scene);
  /// The field that shows `text` as its text or its placeholder, looked for on the text's object
  /// and its parent; null for any other text.
  static InputField* Showing(const Text& text);

 private:
  void Set(const std::string& text, bool notify);
  void UpdateLabel();
  bool Full() const;
  /// Shows the caret now and starts its blink again.
  void RestartBlink();
  Step Blink();

  std::string value;
  bool focused = false;
  bool caretOn = false;
  std::uint64_t blinkStep = 0;
};

}  // namespace engine
