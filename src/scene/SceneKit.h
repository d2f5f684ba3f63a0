#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace brisquel::scenekit {

/// Building blocks of the scene, as a designer would place them: positions are canvas units from
/// the bottom-left corner of the parent's rectangle (or, under an object without one, from its
/// origin), sizes in the same units.

inline engine::RectTransform& Rect(engine::GameObject& o, engine::Vec2 at, engine::Vec2 size) {
  auto& rt = engine::RectTransform::Of(o);
  rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
  rt.anchoredPosition = at;
  rt.sizeDelta = size;
  return rt;
}

/// A rectangle centred on its parent's origin (for children of objects without a rectangle).
inline engine::RectTransform& Centred(engine::GameObject& o, engine::Vec2 at, engine::Vec2 size) {
  auto& rt = engine::RectTransform::Of(o);
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.anchoredPosition = at;
  rt.sizeDelta = size;
  return rt;
}

/// Fills the parent's rectangle.
inline engine::RectTransform& Stretch(engine::GameObject& o) {
  auto& rt = engine::RectTransform::Of(o);
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.sizeDelta = {0.0f, 0.0f};
  rt.anchoredPosition = {0.0f, 0.0f};
  return rt;
}

inline engine::Image& AddImage(engine::GameObject& o, const std::string& sprite,
                               engine::Color color = {}) {
  auto& image = o.AddComponent<engine::Image>();
  if (!sprite.empty()) image.sprite = engine::Resources::LoadSprite(sprite);
  image.color = color;
  return image;
}

inline engine::Text& AddText(engine::GameObject& o, const std::string& text, int size,
                             engine::Color color = {0.196f, 0.196f, 0.196f, 1.0f}) {
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = engine::Text::Alignment::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

/// An image with a button on it, calling `onClick` when tapped.
inline engine::Button& AddButton(engine::GameObject& o, const std::string& sprite,
                                 std::function<void()> onClick) {
  AddImage(o, sprite);
  auto& b = o.AddComponent<engine::Button>();
  if (onClick) b.onClick.AddListener(std::move(onClick));
  return b;
}

/// A button's caption: a bold white text over the whole button that leaves taps to it.
inline engine::Text& AddLabel(engine::GameObject& button, const std::string& caption, int size) {
  engine::GameObject& label = button.CreateChild("label");
  Stretch(label);
  engine::Text& t = AddText(label, caption, size, {1.0f, 1.0f, 1.0f, 1.0f});
  t.fontStyle = engine::Text::FontStyle::Bold;
  return t;
}

}  // namespace brisquel::scenekit
