/*
 * Builds two hidden developer tools on the canvas, a frame-time readout and a code prompt, and
 * joins them to the components that drive them. BuildDeveloperAids hands the prompt to a
 * TapDetector, and the detector, the game and the readout to a CheatCodeRouter.
 * ApplyDeveloperConfig later finds that router in the scene and gives it the settings read from
 * the configuration, so the aids must be built first.
 */
#include "scene/CodePromptPanel.h"

#include "app/GameManager.h"
#include "devtools/CheatCodeRouter.h"
#include "devtools/CodePrompt.h"
#include "devtools/DevtoolsSettings.h"
#include "devtools/FrameTimeOverlay.h"
#include "devtools/TapDetector.h"
#include "engine/Scene.h"
#include "engine/ui/InputField.h"
#include "scene/PanelKit.h"
#include "scene/Panels.h"

namespace brisquel {

using namespace scenekit;

namespace {

// Above every panel, whichever is built later.
constexpr int kOverEverything = 1000;
constexpr engine::Color kShade{0, 0, 0, 0.6f};
constexpr engine::Color kBox{0.15f, 0.2f, 0.38f, 1};

// Both anchors meet in one point, so the size stays fixed and `at` is an offset from that point of
// the parent: {0.5, 1} with {0, -16} lies 16 units below the middle of the top edge.
engine::RectTransform& AnchoredAt(engine::GameObject& o, engine::Vec2 anchor, engine::Vec2 at,
                                  engine::Vec2 size) {
  auto& rt = engine::RectTransform::Of(o);
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = at;
  rt.sizeDelta = size;
  return rt;
}

FrameTimeOverlay& BuildFrameTimeOverlay(engine::GameObject& canvas) {
  engine::GameObject& o = canvas.CreateChild("frameTimeOverlay");
  o.drawOrder = kOverEverything;
  AnchoredAt(o, {0.5f, 1.0f}, {0, -16}, {120, 28});
  AddImage(o, "", {0, 0, 0, 0.55f}).raycastTarget = false;
  engine::GameObject& label = o.CreateChild("label");
  Stretch(label);
  auto& overlay = o.AddComponent<FrameTimeOverlay>();
  overlay.label = &AddText(label, "", 18, kWhite);
  o.SetActive(false);
  return overlay;
}

CodePrompt& BuildPrompt(engine::GameObject& canvas) {
  // The shade covers the screen and takes every tap while the prompt shows.
  engine::GameObject& prompt = canvas.CreateChild("codePrompt");
  prompt.drawOrder = kOverEverything;
  Stretch(prompt);
  AddImage(prompt, "", kShade);
  auto& component = prompt.AddComponent<CodePrompt>();

  engine::GameObject& box = prompt.CreateChild("box");
  Centred(box, {0, 20}, {380, 230});
  auto& boxImage = AddImage(box, "Sprites/dialog", kBox);
  boxImage.type = engine::Image::Type::Sliced;
  TextAt(box, "title", {190, 195}, {340, 40}, "Code", 26);

  engine::GameObject& fieldObject = box.CreateChild("codeField");
  Rect(fieldObject, {190, 130}, {300, 50});
  AddImage(fieldObject, "Sprites/dialog", kWhite).type = engine::Image::Type::Sliced;
  auto& field = fieldObject.AddComponent<engine::InputField>();
  engine::GameObject& mask = fieldObject.CreateChild("text");
  Stretch(mask);
  // The label for the typed code goes to the prompt component, while the field itself is given
  // only its placeholder here.
  component.maskText = &AddText(mask, "", 26, kDark);
  engine::GameObject& hint = fieldObject.CreateChild("placeholder");
  Stretch(hint);
  field.placeholder = &AddText(hint, "Enter code", 22, {0.5f, 0.5f, 0.5f, 1});
  component.codeField = &field;

  // Positions are centres: in the 380-wide box, OK spans 30 to 180 and Cancel 200 to 350.
  AddLabel(ButtonAt(box, "codeOk", {105, 50}, {150, 60}, "Sprites/button",
                    [&component] { component.OkClicked(); }),
           "OK", 26);
  AddLabel(ButtonAt(box, "codeCancel", {275, 50}, {150, 60}, "Sprites/button",
                    [&component] { component.CancelClicked(); }),
           "Cancel", 26);
  prompt.SetActive(false);
  return component;
}

}  // namespace

void BuildDeveloperAids(engine::GameObject& canvas, GameManager& game) {
  FrameTimeOverlay& overlay = BuildFrameTimeOverlay(canvas);
  CodePrompt& prompt = BuildPrompt(canvas);
  // The detector and the router get an object of their own, because the prompt and the readout
  // start inactive.
  engine::GameObject& aids = canvas.CreateChild("cheatCodes");
  auto& detector = aids.AddComponent<TapDetector>();
  auto& router = aids.AddComponent<CheatCodeRouter>();
  detector.prompt = &prompt;
  prompt.detector = &detector;
  router.detector = &detector;
  router.gManager = &game;
  // The pointer is copied now, so game.equManager must be set before this call.
  router.equManager = game.equManager;
  router.frameTimeOverlay = &overlay;
}

void ApplyDeveloperConfig(engine::Scene& scene, const engine::Config& config) {
  // A scene without a router leaves the configuration unused and reports nothing.
  if (auto* router = scene.FindObjectOfType<CheatCodeRouter>(true)) {
    router->Use(DevtoolsSettings::FromConfig(config));
  }
}

}  // namespace brisquel
