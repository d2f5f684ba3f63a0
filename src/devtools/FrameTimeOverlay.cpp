/*
 * Averages the unscaled frame time over each refresh period and shows it in milliseconds, starting
 * afresh whenever the overlay is enabled.
 */
#include "devtools/FrameTimeOverlay.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace brisquel {

void FrameTimeOverlay::Toggle() {
  gameObject().SetActive(!gameObject().activeSelf());
}

void FrameTimeOverlay::OnEnable() {
  sinceRefresh = accumulated = 0.0f;
  frames = 0;
  if (label) label->text = "-- ms";
}

void FrameTimeOverlay::Update() {
  // Unscaled: the frame rate matters just as much while the board is frozen.
  float dt = engine::Time::unscaledDeltaTime;
  accumulated += dt;
  sinceRefresh += dt;
  ++frames;
  if (sinceRefresh < kRefreshSeconds || !label) return;
  char text[32];
  // Fifteen frames in 0.25 s show as "16.7 ms". frames is at least 1 here, having just been
  // incremented.
  std::snprintf(text, sizeof text, "%.1f ms", 1000.0 * accumulated / frames);
  label->text = text;
  label->SetAllDirty();
  sinceRefresh = accumulated = 0.0f;
  frames = 0;
}

}  // namespace brisquel
