#pragma once

#include <cstddef>

#include "engine/Component.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace brisquel {

class TapDetector;

/// The code prompt over everything: a text field that shows only stars, OK and Cancel. Opened by
/// the tap detector; OK hands the typed code to it, Cancel (or Enter on an empty field's OK) gives
/// up. Lives on the prompt's own object, which covers the screen and takes every tap while shown.
class CodePrompt : public engine::Component {
 public:
  static constexpr int kMaxCodeLength = 32;

  TapDetector* detector = nullptr;
  engine::InputField* codeField = nullptr;
  /// Shows a star for each character typed, so that the code never shows on screen.
  engine::Text* maskText = nullptr;

  void Awake() override;
  void OnDestroy() override;

  /// Shows the prompt with an empty field, ready for typing.
  void Open();
  void Close();
  bool IsOpen() const;
  /// Whether `object` is the prompt or lies in it.
  bool Holds(const engine::GameObject& object) const;

  void OkClicked();
  void CancelClicked();

 private:
  void ShowMask();

  std::size_t changedId = 0;
  std::size_t endEditId = 0;
  bool closing = false;
};

}  // namespace brisquel
