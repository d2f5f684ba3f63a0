/*
 * Watches which pins travel and lays the figures out again when that set changes or a layout is
 * pending. Spread groups the resting pins by field, and Offset gives each its place in the group.
 */
#include "board/PinSpread.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "rules/BoardLayout.h"
#include "rules/MatchEvents.h"
#include "rules/Pin.h"
#include "rules/PinMotion.h"

namespace brisquel {

namespace {
bool Resting(const Pin* p) {
  return p && p->pin && p->pin->activeInHierarchy() && !p->Travelling();
}

// The pivot moves against the wanted offset: a share of -0.3 across gives a pivot of 0.8, which
// draws the figure 0.3 of its width to the left while its position stays put.
void Shift(Pin& p, engine::Vec2 share) {
  auto& rt = engine::RectTransform::Of(*p.pin);
  rt.pivot = {0.5f - share.x, 0.5f - share.y};
}
}  // namespace

engine::Vec2 PinSpread::Offset(int index, int count) {
  const float d = kSpread;
  switch (count) {
    case 2:
      return {index == 0 ? -d : d, 0.0f};
    case 3: {
      constexpr engine::Vec2 kTriangle[3] = {{-1.0f, 0.6f}, {1.0f, 0.6f}, {0.0f, -1.0f}};
      return kTriangle[index % 3] * d;
    }
    default:
      if (count < 2) return {};
      // Four or more: a square, the fifth and later over the first places again.
      constexpr engine::Vec2 kSquare[4] = {
          {-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
      return kSquare[index % 4] * d;
  }
}

void PinSpread::Start() {
  canvas = engine::Canvas::RootOf(gameObject());
}

void PinSpread::OnEnable() {
  MatchEvents::onGameStart += Bind<&PinSpread::TriggerGameStart>(this);
  dirty = true;
}

void PinSpread::OnDisable() {
  MatchEvents::onGameStart -= Bind<&PinSpread::TriggerGameStart>(this);
}

std::uint32_t PinSpread::Travelling() const {
  std::uint32_t mask = 0;
  // A pin travels only after waking the board's motion, so only those need a look.
  for (int slot = 0; slot < static_cast<int>(pins.size()); ++slot) {
    const Pin* p = pins[static_cast<std::size_t>(slot)];
    if ((!motion || motion->Awake(slot)) && p && p->Travelling()) mask |= 1u << slot;
  }
  return mask;
}

void PinSpread::Update() {
  if (canvas && !canvas->enabled()) {
    // Keeps a layout pending, so the first frame with the canvas enabled does it.
    dirty = true;
    return;
  }
  std::uint32_t now = Travelling();
  // The mask changes when a pin sets off as well as when it arrives, so the pins left behind close
  // up too.
  if (now == travelling && !dirty) return;
  travelling = now;
  dirty = false;
  Spread();
}

void PinSpread::Spread() {
  std::vector<bool> placed(pins.size(), false);
  for (std::size_t i = 0; i < pins.size(); ++i) {
    if (!pins[i] || !pins[i]->pin || placed[i]) continue;
    placed[i] = true;
    if (!Resting(pins[i])) {
      // Travelling or hidden pins get the centred pivot back, dropping an earlier offset.
      Shift(*pins[i], {});
      continue;
    }
    // The group fills in slot order, so places depend on the slot and not on who arrived first.
    std::vector<Pin*> field{pins[i]};
    for (std::size_t j = i + 1; j < pins.size(); ++j) {
      if (placed[j] || !Resting(pins[j])) continue;
      if (BoardLayout::SameField(pins[j]->pin->localPosition, pins[i]->pin->localPosition)) {
        field.push_back(pins[j]);
        placed[j] = true;
      }
    }
    int count = static_cast<int>(field.size());
    for (int k = 0; k < count; ++k) Shift(*field[static_cast<std::size_t>(k)], Offset(k, count));
  }
}

}  // namespace brisquel
