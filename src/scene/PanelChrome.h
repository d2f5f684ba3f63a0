#pragma once

#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "scene/PanelKit.h"

namespace brisquel::scenekit {

/// What the menus and their panels share beyond PanelKit: the top bar (back button, coin
/// balance), the title under it, buttons with a glyph and a caption, and question dialogs over a
/// dimmed screen.

constexpr engine::Color kInk{0.16f, 0.2f, 0.36f, 1};
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.62f};

/// Lets a text shrink down to `minSize` when the words do not fit at their size.
inline engine::Text& Fit(engine::Text& text, int minSize) {
  text.bestFit = true;
  text.bestFitMaxSize = text.fontSize;
  text.bestFitMinSize = minSize;
  return text;
}

/// The back button at the top left of a full-screen panel.
inline engine::GameObject& BackButton(engine::GameObject& panel, const std::string& name,
                                      std::function<void()> onClick) {
  return ButtonAt(panel, name, {40, 760}, {56, 56}, "Sprites/back", std::move(onClick));
}

/// The coin balance at the top right: a coin and the number beside it.
inline engine::Text& CoinCounter(engine::GameObject& panel, const std::string& name,
                                 engine::Vec2 at = {400, 760}) {
  engine::GameObject& coin = panel.CreateChild(name + "Coin");
  Rect(coin, {at.x - 52, at.y}, {34, 34});
  AddImage(coin, "Sprites/coin", kWhite).raycastTarget = false;
  engine::Text& text = TextAt(panel, name, {at.x + 18, at.y}, {104, 40}, "0", 26);
  text.alignment = engine::Text::Alignment::MiddleLeft;
  text.fontStyle = engine::Text::FontStyle::Bold;
  return Fit(text, 14);
}

/// A panel's title under its top bar.
inline engine::Text& PanelTitle(engine::GameObject& panel, const std::string& name,
                                const std::string& caption) {
  engine::Text& title = TextAt(panel, name, {240, 690}, {400, 60}, caption, 40);
  title.fontStyle = engine::Text::FontStyle::Bold;
  return Fit(title, 20);
}

/// How a button's caption sits beside its glyph.
enum class Caption {
  /// In the room right of the glyph: the most room for long words.
  BesideGlyph,
  /// In the middle of the button, as on a button without a glyph.
  Centred,
};

/// A green button that stretches without bending its corners, with a white glyph at its left
/// and the caption beside it (a caption only when `icon` is empty).
inline engine::GameObject& IconButton(engine::GameObject& parent, const std::string& name,
                                      engine::Vec2 at, engine::Vec2 size, const std::string& icon,
                                      const std::string& caption, int fontSize,
                                      std::function<void()> onClick,
                                      Caption place = Caption::BesideGlyph) {
  engine::GameObject& b = ButtonAt(parent, name, at, size, "Sprites/button", std::move(onClick));
  b.GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
  float glyph = icon.empty() ? 0.0f : size.y * 0.5f;
  if (!icon.empty()) {
    engine::GameObject& g = b.CreateChild("icon");
    Rect(g, {size.y * 0.2f + glyph * 0.5f + 6.0f, size.y * 0.52f}, {glyph, glyph});
    AddImage(g, icon, kWhite).raycastTarget = false;
  }
  float left = icon.empty() ? 14.0f : size.y * 0.2f + glyph + 14.0f;
  float right = place == Caption::Centred ? left : 14.0f;
  engine::GameObject& label = b.CreateChild("label");
  Rect(label, {(left + size.x - right) * 0.5f, size.y * 0.52f},
       {size.x - right - left, size.y * 0.7f});
  engine::Text& t = AddText(label, caption, fontSize, kWhite);
  t.fontStyle = engine::Text::FontStyle::Bold;
  t.wrap = false;
  Fit(t, 12);
  return b;
}

/// Turns a full-screen panel into a dimmed page over the screen below it: the page still takes
/// every tap, so nothing under it can be reached. Returns the dialog box in its middle.
inline engine::GameObject& DialogOn(engine::GameObject& page, engine::Vec2 at, engine::Vec2 size) {
  page.GetComponent<engine::Image>()->color = kDim;
  engine::GameObject& box = page.CreateChild("dialog");
  Rect(box, at, size);
  auto& image = AddImage(box, "Sprites/dialog", kWhite);
  image.type = engine::Image::Type::Sliced;
  return box;
}

}  // namespace brisquel::scenekit
