#include "scene/SafeAreaSetup.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/PanelGameUnloader.h"
#include "app/UIManager.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/SceneKit.h"
#include "screen/NotchColorChanger.h"
#include "screen/NotchedDevicesSupport.h"
#include "screen/PanelMode.h"
#include "screen/SafeAreaPanel.h"

namespace brisquel {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// The layout's reference size, and how near one of its edges a control must come to belong to
// that edge rather than to the middle: the top bars' buttons and texts do, the seat corners
// beside the board (75 units in) do not.
constexpr Vec2 kReference{480.0f, 800.0f};
constexpr float kEdgeMargin = 25.0f;

bool Stretched(const RectTransform& rt) {
  return rt.anchorMin == Vec2{0.0f, 0.0f} && rt.anchorMax == Vec2{1.0f, 1.0f} &&
         rt.sizeDelta == Vec2{0.0f, 0.0f};
}

enum class Edge { Low, Middle, High };

// Which edge of one axis a rectangle placed from the layout's lower-left corner belongs to.
Edge EdgeOf(float position, float pivot, float size, float extent) {
  float lo = position - pivot * size;
  float hi = lo + size;
  bool low = lo < kEdgeMargin;
  bool high = hi > extent - kEdgeMargin;
  if (low == high) return Edge::Middle;
  return low ? Edge::Low : Edge::High;
}

// Moves one axis's anchor from the layout's lower-left corner to that edge, keeping the place on
// a screen of the reference size.
void AnchorAxis(float& anchorMin, float& anchorMax, float& position, float extent, Edge edge) {
  if (edge == Edge::Low) return;
  float anchor = edge == Edge::High ? 1.0f : 0.5f;
  anchorMin = anchorMax = anchor;
  position -= anchor * extent;
}

// The children of a rectangle as large as the layout (a panel, or a holder stretched over it),
// and through stretched holders their children. A control near the top or the bottom edge keeps
// to it, and to a side it comes near (the top bar's corners); every other one keeps to the
// middle, so that rows and columns stay together.
void AnchorToEdges(GameObject& container, const std::set<GameObject*>& bottomButtons) {
  for (auto& child : container.children()) {
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    if (Stretched(*rt)) {
      AnchorToEdges(*child, bottomButtons);
      continue;
    }
    Edge vertical = Edge::Middle;
    if (rt->anchorMin.y == 0.0f && rt->anchorMax.y == 0.0f) {
      vertical = bottomButtons.count(child.get()) > 0
                     ? Edge::Low
                     : EdgeOf(rt->anchoredPosition.y, rt->pivot.y, rt->sizeDelta.y, kReference.y);
      AnchorAxis(rt->anchorMin.y, rt->anchorMax.y, rt->anchoredPosition.y, kReference.y, vertical);
    }
    if (rt->anchorMin.x == 0.0f && rt->anchorMax.x == 0.0f) {
      Edge horizontal = vertical == Edge::Middle ? Edge::Middle
                                                 : EdgeOf(rt->anchoredPosition.x, rt->pivot.x,
                                                          rt->sizeDelta.x, kReference.x);
      AnchorAxis(rt->anchorMin.x, rt->anchorMax.x, rt->anchoredPosition.x, kReference.x,
                 horizontal);
    }
  }
}

// The controls placed from the layout's lower-left corner, directly or in stretched holders.
void PlacedControls(GameObject& container, std::vector<GameObject*>& out) {
  for (auto& child : container.children()) {
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    if (Stretched(*rt)) {
      PlacedControls(*child, out);
    } else if (rt->anchorMin.y == 0.0f && rt->anchorMax.y == 0.0f) {
      out.push_back(child.get());
    }
  }
}

float CentreY(const GameObject& control) {
  auto* rt = control.GetComponent<RectTransform>();
  return rt->anchoredPosition.y + (0.5f - rt->pivot.y) * rt->sizeDelta.y;
}

// A control named `name` in the panel's lowest row (shown or not): PanelMode may move it to the
// bottom reserve without running into a row under it.
GameObject* BottomButton(const std::vector<GameObject*>& controls, const std::string& name) {
  float lowest = kReference.y;
  for (GameObject* c : controls) {
    // Strips and the like outside the layout are no row.
    if (float y = CentreY(*c); y >= 0.0f) lowest = std::min(lowest, y);
  }
  for (GameObject* c : controls) {
    auto* rt = c->GetComponent<RectTransform>();
    if (c->name == name && CentreY(*c) - lowest <= rt->sizeDelta.y * 0.5f) return c;
  }
  return nullptr;
}

// The options, share and statistics buttons of a panel's bottom row get their PanelMode; the
// scene may have none of them yet.
std::vector<GameObject*> AddPanelMode(GameObject* panel) {
  if (!panel) return {};
  std::vector<GameObject*> controls;
  PlacedControls(*panel, controls);
  GameObject* options = BottomButton(controls, "Options");
  GameObject* share = BottomButton(controls, "Share");
  GameObject* stats = BottomButton(controls, "LocalStats");
  if (!options && !share && !stats) return {};
  auto& mode = panel->AddComponent<PanelMode>();
  mode.optionsButton = options;
  mode.shareButton = share;
  mode.localStatsButton = stats;
  std::vector<GameObject*> out;
  for (GameObject* b : {options, share, stats}) {
    if (b) out.push_back(b);
  }
  return out;
}

// Farther than any inset reaches, in canvas units.
constexpr float kBeyond = 100000.0f;

// A page that dims the screen under it dims the strips outside the safe area as well: its shade
// goes on past its edges, above, below and at the sides.
void DimOutside(GameObject& page) {
  auto* shade = page.GetComponent<engine::Image>();
  if (!shade || !(shade->color.a > 0.0f) || shade->color.a >= 1.0f) return;
  struct Side {
    const char* name;
    Vec2 anchor, pivot, size;
  };
  for (const Side& side : {Side{"dimAbove", {0.5f, 1.0f}, {0.5f, 0.0f}, {2 * kBeyond, kBeyond}},
                           Side{"dimBelow", {0.5f, 0.0f}, {0.5f, 1.0f}, {2 * kBeyond, kBeyond}},
                           Side{"dimLeft", {0.0f, 0.5f}, {1.0f, 0.5f}, {kBeyond, 0.0f}},
                           Side{"dimRight", {1.0f, 0.5f}, {0.0f, 0.5f}, {kBeyond, 0.0f}}}) {
    GameObject& o = page.CreateChild(side.name);
    auto& rt = RectTransform::Of(o);
    rt.anchorMin = rt.anchorMax = side.anchor;
    // The side pieces span the page's height; the others its width and the corners.
    if (side.size.y == 0.0f) {
      rt.anchorMin.y = 0.0f;
      rt.anchorMax.y = 1.0f;
    }
    rt.pivot = side.pivot;
    rt.sizeDelta = side.size;
    rt.anchoredPosition = {};
    o.drawOrder = -1;
    scenekit::AddImage(o, "", shade->color).raycastTarget = false;
  }
}

// Scales the canvas so that the reference layout fits its safe area, and puts its panels (the
// children stretched over it) in the "SafeArea" rectangle.
void FitCanvas(GameObject& canvasObject, const std::set<GameObject*>& bottomButtons) {
  auto* canvas = canvasObject.GetComponent<engine::Canvas>();
  if (!canvas || canvasObject.GetComponent<NotchedDevicesSupport>()) return;
  canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
  std::vector<GameObject*> panels;
  for (auto& child : canvasObject.children()) {
    auto* rt = child->GetComponent<RectTransform>();
    if (rt && Stretched(*rt) && child->name != "SafeArea") panels.push_back(child.get());
  }
  if (!canvasObject.Find("SafeArea")) scenekit::Stretch(canvasObject.CreateChild("SafeArea"));
  for (GameObject* panel : panels) {
    AnchorToEdges(*panel, bottomButtons);
    DimOutside(*panel);
    panel->AddComponent<SafeAreaPanel>();
  }
  canvasObject.AddComponent<NotchedDevicesSupport>();
}

// A strip behind the panels: seen only where they leave the screen uncovered, outside the safe
// area. The two halves of the canvas also cover the sides of a safe area inset left and right.
engine::Image& Strip(GameObject& canvas, const char* name, float from, float to,
                     engine::Color colour) {
  GameObject& o = canvas.CreateChild(name);
  auto& rt = scenekit::Stretch(o);
  rt.anchorMin = {0.0f, from};
  rt.anchorMax = {1.0f, to};
  o.drawOrder = -1;
  auto& image = scenekit::AddImage(o, "", colour);
  image.raycastTarget = false;
  return image;
}

// The strips replace any the game panel made for itself: it is one pair for every panel.
void WireStrips(GameObject& canvas, UIManager& ui) {
  engine::Image& up = Strip(canvas, "backGroundUp", 0.5f, 1.0f, NotchColorChanger::kUpper);
  engine::Image& down = Strip(canvas, "backGroundDown", 0.0f, 0.5f, NotchColorChanger::kLower);
  if (ui.panelGame) {
    if (auto* unloader = ui.panelGame->GetComponent<PanelGameUnloader>()) {
      for (engine::Image* old : {unloader->backGroundUp, unloader->backGroundDown}) {
        if (old) canvas.scene().Destroy(old->gameObject());
      }
      unloader->backGroundUp = &up;
      unloader->backGroundDown = &down;
    }
  }
  // The base screens a match hands back to also colour the strips at the end of the frame, after
  // the panels that hid in that frame have handed them to the match screen.
  for (GameObject* panel : {ui.panelMain, ui.panelPlayers}) {
    if (!panel) continue;
    auto& delayed = panel->AddComponent<DelayedColorChange>();
    delayed.backGroundUp = &up;
    delayed.backGroundDown = &down;
  }
  // Screens of their own colour the strips; a dialog over a dimmed screen leaves them to the
  // screen under it.
  for (GameObject* panel : {ui.panelMain, ui.panelPlayers, ui.panelLeave, ui.panelConfirmQuit,
                            ui.panelOptions, ui.panelInfo, ui.panelFlags, ui.panelEquipment,
                            ui.panelAvatars, ui.panelLocalStats, ui.panelRateStart}) {
    auto* background = panel ? panel->GetComponent<engine::Image>() : nullptr;
    if (!background || background->color.a < 1.0f) continue;
    auto& changer = panel->AddComponent<NotchColorChanger>();
    changer.backGroundUp = &up;
    changer.backGroundDown = &down;
  }
}

}  // namespace

void SetUpSafeArea(GameObject& canvas, UIManager& ui) {
  std::set<GameObject*> bottomButtons;
  for (GameObject* panel : {ui.panelMain, ui.panelPlayers}) {
    for (GameObject* b : AddPanelMode(panel)) bottomButtons.insert(b);
  }
  WireStrips(canvas, ui);
  FitCanvas(canvas, bottomButtons);
  // Any other interface of the scene, as built so far.
  for (auto& root : canvas.scene().roots()) {
    if (root.get() != &canvas) FitCanvas(*root, {});
  }
}

}  // namespace brisquel
