#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace brisquel {

/// Marks a caption as one of the interface texts of the "ui" table: every language change
/// shows the text under `key` on the Text of the same object.
class UiText : public engine::Component {
 public:
  std::string key;

  /// Registers `text` under `key` and returns it, for the panel builders' chains.
  static engine::Text& Mark(engine::Text& text, const std::string& key);
  /// Registers the caption of a button built with a "label" child; false when it has none.
  static bool MarkLabel(engine::GameObject& button, const std::string& key);
  /// Shows the current language's text on every registered caption under `root`, hidden ones
  /// included. Returns how many were set.
  static int ApplyAll(engine::GameObject& root);
};

}  // namespace brisquel
