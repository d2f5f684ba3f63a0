#pragma once

#include <functional>
#include <string>

#include "app/DismissDialog.h"
#include "scene/SceneKit.h"

namespace brisquel::scenekit {

/// The interface's panels share these: a full-screen panel, a button and a text placed by their
/// centres in canvas units.

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kDark{0.1f, 0.1f, 0.15f, 1};

inline engine::GameObject& Panel(engine::GameObject& canvas, const char* name, const char* backTag,
                                 bool shown) {
  engine::GameObject& p = canvas.CreateChild(name);
  Stretch(p);
  // A plain full-screen colour: the rounded panel sprite would stretch out of shape here.
  AddImage(p, "", {0.09f, 0.12f, 0.24f, 1});
  if (backTag) {
    p.tag = backTag;
    p.AddComponent<DismissDialog>();
  }
  p.SetActive(shown);
  return p;
}

inline engine::GameObject& ButtonAt(engine::GameObject& parent, const std::string& name,
                                    engine::Vec2 at, engine::Vec2 size, const std::string& sprite,
                                    std::function<void()> onClick) {
  engine::GameObject& b = parent.CreateChild(name);
  Rect(b, at, size);
  AddButton(b, sprite, std::move(onClick));
  return b;
}

inline engine::Text& TextAt(engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                            engine::Vec2 size, const std::string& text, int fontSize,
                            engine::Color color = kWhite) {
  engine::GameObject& o = parent.CreateChild(name);
  Rect(o, at, size);
  return AddText(o, text, fontSize, color);
}

}  // namespace brisquel::scenekit
