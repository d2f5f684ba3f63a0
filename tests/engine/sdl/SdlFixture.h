#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/sdl/SdlHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sdltest {

/// No X and no sound card: SDL's dummy video with the software renderer, and dummy audio.
inline void UseDummySdl() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline int Red(std::uint32_t p) {
  return static_cast<int>((p >> 16) & 0xFF);
}
inline int Green(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 0xFF);
}
inline int Blue(std::uint32_t p) {
  return static_cast<int>(p & 0xFF);
}

inline ::testing::AssertionResult ColourNear(std::uint32_t got, std::uint32_t want, int tolerance) {
  int d = std::max({std::abs(Red(got) - Red(want)), std::abs(Green(got) - Green(want)),
                    std::abs(Blue(got) - Blue(want))});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  char buf[64];
  std::snprintf(buf, sizeof buf, "got %06X, want %06X", got, want);
  return ::testing::AssertionFailure() << buf;
}

/// Writes a PNG whose pixel (x, y) (rows from the top) is `rgba(x, y)` as 0xRRGGBBAA.
inline void WritePng(const std::filesystem::path& file, int w, int h,
                     const std::function<std::uint32_t(int, int)>& rgba) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = rgba(x, y);
  }
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

/// A scene with one root canvas, and a host opened on SDL's dummy driver when a test asks.
struct SdlFixture : ::testing::Test {
  SdlFixture() {
    UseDummySdl();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Application::quitRequested = false;
    canvas = &canvasObject.AddComponent<engine::Canvas>();
  }

  /// Options for a quiet test window of that size.
  static engine::sdl::HostOptions Options(int width, int height) {
    engine::sdl::HostOptions o;
    o.windowWidth = width;
    o.windowHeight = height;
    o.vsync = false;
    o.audio = false;
    o.iconSprite.clear();
    return o;
  }
  engine::sdl::SdlHost& Open(int width, int height) { return Open(Options(width, height)); }
  engine::sdl::SdlHost& Open(const engine::sdl::HostOptions& o) {
    host = std::make_unique<engine::sdl::SdlHost>(o);
    return *host;
  }

  /// A rectangle by its bottom-left corner and size in canvas units.
  engine::GameObject& Box(engine::GameObject& parent, const std::string& name, float x, float y,
                          float w, float h) {
    auto& rt = engine::RectTransform::Of(parent.CreateChild(name));
    rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
    rt.pivot = {0.0f, 0.0f};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return rt.gameObject();
  }

  /// A plain coloured rectangle (an image without a sprite).
  engine::Image& Solid(engine::GameObject& parent, const std::string& name, float x, float y,
                       float w, float h, engine::Color c) {
    auto& image = Box(parent, name, x, y, w, h).AddComponent<engine::Image>();
    image.color = c;
    return image;
  }

  static engine::Handle<engine::Sprite> SpriteFor(const std::filesystem::path& file, int w, int h) {
    auto s = std::make_shared<engine::Sprite>();
    s->path = file.stem().string();
    s->file = file;
    s->width = w;
    s->height = h;
    return s;
  }

  engine::sdl::Picture Shot(int superSize = 1) {
    auto p = host->ReadPixels(scene, superSize);
    EXPECT_TRUE(p.has_value());
    return p ? *p : engine::sdl::Picture{};
  }

  /// The pixel at a canvas point when the canvas fills a 480 x 800 window.
  static std::uint32_t AtCanvas(const engine::sdl::Picture& p, float x, float y) {
    return p.At(static_cast<int>(x), static_cast<int>(800.0f - y));
  }

  engine::Scene scene;
  engine::GameObject& canvasObject = scene.CreateObject("canvas");
  engine::Canvas* canvas = nullptr;
  std::unique_ptr<engine::sdl::SdlHost> host;
};

}  // namespace sdltest
