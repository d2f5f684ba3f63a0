#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline void ExpectRect(const engine::Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// A scene with one 480 x 800 canvas on the headless host.
struct UiFixture : ::testing::Test {
  UiFixture() {
    engine::Time::Reset();
    canvas = &canvasObject.AddComponent<engine::Canvas>();
    canvas->SetScreenSize(480.0f, 800.0f);
  }

  // A child with a rectangle placed by its edges' anchors: `pivot` also, and anchored at `pos`.
  engine::RectTransform& Place(engine::GameObject& parent, const std::string& name,
                               engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                               engine::Vec2 pos, engine::Vec2 sizeDelta) {
    auto& rt = engine::RectTransform::Of(parent.CreateChild(name));
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = sizeDelta;
    return rt;
  }

  // A rectangle by its bottom-left corner and size, anchored to the parent's bottom-left.
  engine::GameObject& Box(engine::GameObject& parent, const std::string& name, float x, float y,
                          float w, float h) {
    return Place(parent, name, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}).gameObject();
  }

  engine::Scene scene;
  engine::headless::HeadlessHost host{scene};
  engine::GameObject& canvasObject = scene.CreateObject("canvas");
  engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
