/*
 * Ties captions to keys by putting a UiText beside their Text, then refreshes them by walking the
 * object tree. MarkLabel finds a button's caption and passes it to Mark; ApplyAll later reads the
 * keys back and lets UiTexts::Apply write the texts.
 */
#include "localization/UiText.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "localization/UiTexts.h"

namespace brisquel {

engine::Text& UiText::Mark(engine::Text& text, const std::string& key) {
  engine::GameObject& object = text.gameObject();
  UiText* mark = object.GetComponent<UiText>();
  // A caption marked before keeps its component and only changes its key, so no second mark is
  // added.
  if (!mark) mark = &object.AddComponent<UiText>();
  mark->key = key;
  return text;
}

bool UiText::MarkLabel(engine::GameObject& button, const std::string& key) {
  engine::GameObject* label = button.Find("label");
  engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!text) return false;
  Mark(*text, key);
  return true;
}

int UiText::ApplyAll(engine::GameObject& root) {
  int applied = 0;
  for (UiText* mark : root.GetComponentsInChildren<UiText>(true)) {
    engine::Text* text = mark->gameObject().GetComponent<engine::Text>();
    if (text && UiTexts::Apply(*text, mark->key)) ++applied;
  }
  return applied;
}

}  // namespace brisquel
