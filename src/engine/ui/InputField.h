#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

/// A one-line text entry. Setting the text from code fires onValueChanged when it changes; a
/// person's tap focuses the field, each typed character fires onValueChanged, and leaving the field
/// (Enter, a tap elsewhere, the field going inactive) fires onEndEdit with the final text.
/// characterLimit counts characters (UTF-8 code points), not bytes; 0 means no limit. The field
/// shows its text in textComponent and shows the placeholder only while the text is empty.
class InputField : public Selectable {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  int characterLimit = 0;
  /// A read-only field can be focused but not typed into.
  bool readOnly = false;
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;

  const std::string& text() const { return value; }
  /// Truncated to characterLimit.
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

  bool isFocused() const { return focused; }
  void ActivateInputField() { focused = true; }
  /// Leaves the field, firing onEndEdit when it was focused.
  void DeactivateInputField();

  /// Keyboard input while focused: appends the characters of `utf8` one by one while the limit
  /// allows, firing onValueChanged for each; returns how many were taken.
  int Type(const std::string& utf8);
  /// Removes the last character while focused.
  void Backspace();

  void OnPointerClick(Vec2 canvasPoint) override;
  void OnDisable() override { DeactivateInputField(); }

 private:
  void Set(const std::string& text, bool notify);
  void UpdateLabel();
  bool Full() const;

  std::string value;
  bool focused = false;
};

}  // namespace engine
