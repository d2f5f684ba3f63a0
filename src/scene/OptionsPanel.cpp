/*
 * Builds the options page, hidden at first, and reads its state back for a snapshot.
 * BuildOptionsPanel places the widgets with the local helpers, stores pointers to them in
 * PanelOptions, UIManager and Localization, and connects their change events to PanelOptions. A
 * tap thus changes a Toggle or Slider, whose listener calls PanelOptions. OptionsSnapshot follows
 * the stored pointers back from UIManager, while MusicSourceVolume asks the audio source itself.
 * Positions are fixed canvas units with heights growing upwards, so moving a row means checking it
 * against its card's edges.
 */
#include "scene/OptionsPanel.h"

#include <functional>
#include <string>
#include <utility>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/PanelOptions.h"
#include "app/UIManager.h"
#include "engine/Audio.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "localization/Localization.h"
#include "scene/PanelChrome.h"
#include "scene/PanelKit.h"
#include "scene/Panels.h"

namespace brisquel {

using namespace scenekit;

namespace {

// The panel is laid out on the 480 x 800 reference canvas: three cards (rule set, game options,
// volumes) under the title, then the language and rules buttons and the privacy link.
constexpr float kLeft = 44.0f;
constexpr float kRowWidth = 416.0f;
constexpr engine::Color kCard{0.15f, 0.2f, 0.38f, 1};
constexpr engine::Color kCaption{0.78f, 0.83f, 0.95f, 1};
// Fully transparent: an image in this colour draws nothing but still gives its object an area that
// takes taps.
constexpr engine::Color kClear{0, 0, 0, 0};
// The switch sprite is 16:9.
constexpr engine::Vec2 kSwitch{68, 38};
// Five option rows share the card: each a whole row tall enough for a thumb.
constexpr float kRowHeight = 40.0f;
constexpr float kRowStep = 42.0f;
constexpr float kTrackHeight = 28.0f;
constexpr float kHandle = 40.0f;
constexpr float kLinksY = 96.0f;

// Takes the card's edges, not its centre, and top must be the larger: 676 and 476 give a centre at
// 576 and a height of 200. The card is a sibling of the widgets on it, so it has to be created
// before them to lie behind them.
void Card(engine::GameObject& panel, const std::string& name, float top, float bottom) {
  engine::GameObject& o = panel.CreateChild(name);
  Rect(o, {240, (top + bottom) / 2}, {448, top - bottom});
  auto& image = AddImage(o, "Sprites/dialog", kCard);
  image.type = engine::Image::Type::Sliced;
  image.raycastTarget = false;
}

/// A text on the left of a row, shrinking to fit for the longer languages.
engine::Text& Label(engine::GameObject& panel, const std::string& name, float y, float width,
                    const std::string& text, int size = 22) {
  // Texts are placed by their centres, so half the width is added to keep the left edge at 44: a
  // width of 320 puts the centre at 204.
  engine::Text& t = TextAt(panel, name, {kLeft + width / 2, y}, {width, 44}, text, size, kWhite);
  t.alignment = engine::Text::Alignment::MiddleLeft;
  t.wrap = false;
  t.bestFit = true;
  t.bestFitMinSize = 14;
  t.bestFitMaxSize = size;
  return t;
}

/// A labelled on/off row: the whole row takes the tap, the switch on its right shows the state.
engine::Toggle& OptionRow(engine::GameObject& panel, const std::string& name, float y,
                          const std::string& label, engine::Text** text) {
  engine::Text& t = Label(panel, name + "Text", y, 320, label);
  if (text) *text = &t;
  engine::GameObject& row = panel.CreateChild(name);
  Rect(row, {240, y}, {kRowWidth, kRowHeight});
  AddImage(row, "", kClear);
  engine::GameObject& knob = row.CreateChild("switch");
  // Measured inside the row: 416 - 34 - 6 puts the switch's centre at 376 and leaves 6 units to
  // the row's right edge.
  Rect(knob, {kRowWidth - kSwitch.x / 2 - 6, kRowHeight / 2}, kSwitch);
  AddImage(knob, "Sprites/switchOff", kWhite);
  engine::GameObject& check = knob.CreateChild("check");
  Stretch(check);
  // The on picture covers the off picture completely, so the toggle can show its state through
  // this one image. It starts invisible, so a new row reads as off.
  auto& on = AddImage(check, "Sprites/switchOn", kWhite);
  on.raycastTarget = false;
  on.rendererAlpha = 0.0f;
  auto& toggle = row.AddComponent<engine::Toggle>();
  toggle.graphic = &on;
  return toggle;
}

/// A slider bar: the track, the fill up to the value and the handle on it. The handle's centre
/// travels the object's own width, so the track reaches a handle's radius beyond it each side.
engine::Slider& SliderAt(engine::GameObject& panel, const std::string& name, engine::Vec2 at,
                         float width, float min, float max, bool wholeNumbers) {
  engine::GameObject& o = panel.CreateChild(name);
  Rect(o, at, {width, 44});
  // Catches taps along the whole bar, not only on the thin track.
  AddImage(o, "", kClear);

  // Anchoring to both ends makes sizeDelta.x an addition to the object's width: a slider 320 wide
  // gets a bar of 360, 20 past each end. Track and fill share this shape, and the slider is then
  // given the fill's rect.
  auto bar = [&o](const std::string& part, const std::string& sprite) -> engine::RectTransform& {
    engine::GameObject& p = o.CreateChild(part);
    auto& rt = engine::RectTransform::Of(p);
    rt.anchorMin = {0.0f, 0.5f};
    rt.anchorMax = {1.0f, 0.5f};
    rt.sizeDelta = {kHandle, kTrackHeight};
    auto& image = AddImage(p, sprite, kWhite);
    image.type = engine::Image::Type::Sliced;
    return rt;
  };
  bar("track", "Sprites/sliderTrack");
  engine::RectTransform& fill = bar("fill", "Sprites/sliderFill");

  engine::GameObject& knob = o.CreateChild("handle");
  auto& handle = engine::RectTransform::Of(knob);
  handle.sizeDelta = {kHandle, kHandle};
  AddImage(knob, "Sprites/sliderHandle", kWhite);

  auto& slider = o.AddComponent<engine::Slider>();
  slider.minValue = min;
  slider.maxValue = max;
  slider.wholeNumbers = wholeNumbers;
  slider.fillRect = &fill;
  slider.handleRect = &handle;
  // Comes last, when the limits and both rects are known, and raises no change event.
  slider.SetValueWithoutNotify(min);
  return slider;
}

/// A link button on a card: a picture on the left and its caption beside it. The card takes the
/// tap wherever it lands.
engine::GameObject& LinkButton(engine::GameObject& panel, const std::string& name, float x,
                               std::function<void()> onClick, const std::string& textName,
                               const std::string& caption, engine::Text** text) {
  engine::GameObject& o =
      ButtonAt(panel, name, {x, kLinksY}, {208, 60}, "Sprites/dialog", std::move(onClick));
  auto& image = *o.GetComponent<engine::Image>();
  image.type = engine::Image::Type::Sliced;
  image.color = kCard;
  engine::GameObject& label = o.CreateChild(textName);
  // Offsets count from the button's centre. The caption spans -36 to 92, and the flag that the
  // caller adds at -62, 52 wide, ends exactly at -36. A wider picture there would run into the
  // words.
  Centred(label, {28, 2}, {128, 36});
  engine::Text& t = AddText(label, caption, 20, kWhite);
  t.wrap = false;
  t.bestFit = true;
  t.bestFitMinSize = 12;
  t.bestFitMaxSize = 20;
  if (text) *text = &t;
  return o;
}

}  // namespace

// The lambdas hold ui and options by reference, so both must live as long as the widgets that call
// them. The options component sits on the panel itself; keeping ui alive is up to the caller.
void BuildOptionsPanel(engine::GameObject& canvas, UIManager& ui) {
  ui.panelOptions = &Panel(canvas, "panelOptions", "PanelOptions", false);
  engine::GameObject& panel = *ui.panelOptions;
  auto& options = panel.AddComponent<PanelOptions>();
  options.gManager = ui.gManager;
  auto* texts = canvas.GetComponent<Localization>();

  ui.textCoinsOptions = &CoinCounter(panel, "textCoinsOptions");
  ButtonAt(panel, "BackFromOptions", {40, 760}, {56, 56}, "Sprites/back",
           [&ui] { ui.BackFromOptions(); });
  engine::Text& title = TextAt(panel, "optionsText", {240, 710}, {300, 50}, "Options", 38);
  title.fontStyle = engine::Text::FontStyle::Bold;

  // The rule set.
  Card(panel, "rulesCard", 676, 476);
  engine::Text& mode = Label(panel, "modeText", 648, 380, "Game mode");
  mode.fontStyle = engine::Text::FontStyle::Bold;
  // Whole numbers from 1 to 3 give the handle three stops. With a width of 320 around 240 they
  // fall at x 80, 240 and 400, where the loop below puts the digits, so a new width or range must
  // be matched there.
  options.gameModeSlider = &SliderAt(panel, "gameModeSlider", {240, 612}, 320, 1, 3, true);
  options.gameModeSlider->onValueChanged.AddListener(
      [&options](float v) { options.SliderGameModeValueChanged(v); });
  for (int n = 1; n <= 3; ++n) {
    float x = 80.0f + 160.0f * static_cast<float>(n - 1);
    TextAt(panel, "gameMode" + std::to_string(n), {x, 584}, {40, 24}, std::to_string(n), 16,
           kCaption);
  }
  options.rulesTypeText = &Label(panel, "rulesTypeText", 558, 380, "Rules", 18);
  options.rulesTypeText->fontStyle = engine::Text::FontStyle::Bold;
  // Kept clear of the card's lower rim: a long description shrinks instead.
  engine::Text& rules = TextAt(panel, "rulesText", {240, 517}, {392, 50}, "", 16, kCaption);
  rules.alignment = engine::Text::Alignment::UpperLeft;
  rules.bestFit = true;
  rules.bestFitMinSize = 11;
  rules.bestFitMaxSize = 16;
  options.rulesText = &rules;

  // The three game options, then the two for colour-blind and motion-sensitive players.
  // The rows keep clear of the card's rim above and below.
  Card(panel, "optionsCard", 468, 242);
  // The rows are centred at 440, 398, 356, 314 and 272. The first reaches up to 460, 8 below the
  // card's top, and the last down to 252, 10 above its bottom. A sixth would not fit.
  float row = 440.0f;
  engine::Text* safeOnText = nullptr;
  options.safeOn = &OptionRow(panel, "safeOn", row, "Safe spaces", &safeOnText);
  options.safeOn->onValueChanged.AddListener(
      [&options](bool on) { options.SafeOnValueChanged(on); });
  engine::Text* rollThreeTimesText = nullptr;
  // The step down happens before the row is built, so the order of these blocks decides which
  // option stands where.
  options.rollThreeTimes =
      &OptionRow(panel, "rollThreeTimes", row -= kRowStep, "Roll three times", &rollThreeTimesText);
  options.rollThreeTimes->onValueChanged.AddListener(
      [&options](bool on) { options.RollThreeTimesValueChanged(on); });
  engine::Text* autoMoveText = nullptr;
  options.autoMove = &OptionRow(panel, "autoMove", row -= kRowStep, "Auto move", &autoMoveText);
  options.autoMove->onValueChanged.AddListener(
      [&options](bool on) { options.AutoMoveOnValueChanged(on); });
  engine::Text* shapesOnText = nullptr;
  options.shapesOn =
      &OptionRow(panel, "shapesOn", row -= kRowStep, "Shapes on pins", &shapesOnText);
  options.shapesOn->onValueChanged.AddListener(
      [&options](bool on) { options.ShapesOnValueChanged(on); });
  engine::Text* reducedMotionText = nullptr;
  options.reducedMotion =
      &OptionRow(panel, "reducedMotion", row -= kRowStep, "Reduced motion", &reducedMotionText);
  options.reducedMotion->onValueChanged.AddListener(
      [&options](bool on) { options.ReducedMotionValueChanged(on); });

  // The volumes.
  Card(panel, "volumeCard", 236, 136);
  engine::Text& music = Label(panel, "musicVolumeText", 207, 140, "Music", 20);
  // UIManager keeps the volume sliders, although their events go to PanelOptions. With the
  // handle's overhang the bar runs from 198 to 438, clear of the label, which ends at 184.
  ui.musicVolume = &SliderAt(panel, "musicVolume", {318, 207}, 200, 0, 1, false);
  ui.musicVolume->onValueChanged.AddListener(
      [&options](float v) { options.SliderMusicOnValueChanged(v); });
  engine::Text& sfx = Label(panel, "sfxVolumeText", 165, 140, "Sound effects", 20);
  ui.sfxVolume = &SliderAt(panel, "sfxVolume", {318, 165}, 200, 0, 1, false);
  ui.sfxVolume->onValueChanged.AddListener(
      [&options](float v) { options.SliderSFXOnValueChanged(v); });

  // The language picker and the rules, then the privacy policy.
  engine::Text* language = nullptr;
  engine::GameObject& languageButton = LinkButton(
      panel, "language", 132, [&ui] { ui.Flags(); }, "languageText", "Language", &language);
  engine::GameObject& flag = languageButton.CreateChild("flag");
  Centred(flag, {-62, 2}, {52, 39});
  // The flag is a button of its own, given the same action as the card around it, so a tap on the
  // picture also runs ui.Flags().
  AddButton(flag, std::string(PanelOptions::kFlagsPath) + "us", [&ui] { ui.Flags(); });
  options.flag = flag.GetComponent<engine::Image>();
  engine::Text* infoText = nullptr;
  engine::GameObject& info = LinkButton(
      panel, "Info", 348, [&ui] { ui.Info(1); }, "infoText", "Rules", &infoText);
  engine::GameObject& infoIcon = info.CreateChild("icon");
  Centred(infoIcon, {-62, 2}, {38, 38});
  AddImage(infoIcon, "Sprites/Icons/info", kWhite).raycastTarget = false;

  engine::GameObject& privacy = ButtonAt(panel, "privacyPolicyObj", {240, 36}, {260, 36}, "",
                                         [&options] { options.ShowPrivacyPolicy(); });
  privacy.GetComponent<engine::Image>()->color = kClear;
  engine::GameObject& privacyLabel = privacy.CreateChild("privacyPolicyText");
  Stretch(privacyLabel);
  engine::Text& privacyText = AddText(privacyLabel, "PRIVACY POLICY", 16, kCaption);
  privacyText.bestFit = true;
  privacyText.bestFitMinSize = 10;
  privacyText.bestFitMaxSize = 16;
  // Hidden separately from the panel: showing the panel does not by itself reveal the link.
  privacy.SetActive(false);
  options.privacyPolicyObj = &privacy;

  // These captions are paired with text keys, while the others are handed to Localization's own
  // fields below. A new caption has to be added to one of the two, or nothing here links it to a
  // translation.
  options.uiTexts = {{safeOnText, "options.safeFields"},
                     {rollThreeTimesText, "options.rollThreeTimes"},
                     {shapesOnText, "options.shapes"},
                     {reducedMotionText, "options.reducedMotion"},
                     {infoText, "menu.rules"}};
  if (texts) {
    texts->optionsText = &title;
    texts->modeText = &mode;
    texts->rulesTypeText = options.rulesTypeText;
    texts->rulesText = options.rulesText;
    texts->autoMove = autoMoveText;
    texts->musicVolume = &music;
    texts->sfxVolume = &sfx;
    texts->languageText = language;
    texts->privacyPolicyText = &privacyText;
  }
}

// Accepts a null ui, a missing panel or a missing component: the toggles then read false, the rule
// set 0 and the flag empty. The volumes come straight from ui, so they do not depend on
// PanelOptions being found.
nlohmann::json OptionsSnapshot(const UIManager* ui) {
  const PanelOptions* options =
      ui && ui->panelOptions ? ui->panelOptions->GetComponent<PanelOptions>() : nullptr;
  auto on = [](const engine::Toggle* t) { return t && t->isOn(); };
  auto value = [](const engine::Slider* s) { return s ? static_cast<double>(s->value()) : 0.0; };
  std::string flag;
  if (options && options->flag && options->flag->sprite) flag = options->flag->sprite->path;
  // The slider runs from 1 to 3, so 0 in the result means there is no slider. A volume of 0 is
  // ambiguous: a missing slider and one turned right down look alike.
  const engine::Slider* rules = options ? options->gameModeSlider : nullptr;
  return {{"safe", on(options ? options->safeOn : nullptr)},
          {"rollThree", on(options ? options->rollThreeTimes : nullptr)},
          {"autoMove", on(options ? options->autoMove : nullptr)},
          {"shapes", on(options ? options->shapesOn : nullptr)},
          {"reducedMotion", on(options ? options->reducedMotion : nullptr)},
          {"rules", rules ? static_cast<int>(rules->value()) : 0},
          {"musicVolume", value(ui ? ui->musicVolume : nullptr)},
          {"sfxVolume", value(ui ? ui->sfxVolume : nullptr)},
          {"flag", flag},
          {"privacyShown",
           options && options->privacyPolicyObj && options->privacyPolicyObj->activeSelf()}};
}

// Walks from the game to the audio manager to the source and stops at the first null. The value is
// the source's own, so it need not equal the slider's.
double MusicSourceVolume(const GameManager* game) {
  const AudioManager* audio = game ? game->GetAudioManager() : nullptr;
  const engine::AudioSource* music = audio ? audio->GetBackgroundAudio() : nullptr;
  return music ? static_cast<double>(music->volume()) : 0.0;
}

}  // namespace brisquel
