/*
 * Sizes the rectangle to the sprite and works out where the sprite sits inside it when its aspect
 * is kept.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!sprite || !rt) return;
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

engine::Rect Image::ContentRect() const {
  auto* rt = rectTransform();
  if (!rt) return {};
  engine::Rect r = rt->LocalRect();
  if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0) return r;
  if (r.width <= 0.0f || r.height <= 0.0f) return r;
  float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
  float w = r.width, h = r.height;
  // A 200 x 100 rectangle with a square sprite is too wide (2 > 1): the width becomes 100, with 50
  // left free on either side.
  if (w / h > aspect) {
    w = h * aspect;
  } else {
    h = w / aspect;
  }
  return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

}  // namespace engine
