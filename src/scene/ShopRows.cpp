#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Clip.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"
#include "scene/ShopPanel.h"
#include "shop/EquImageHelper.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

using namespace scenekit;

namespace {

struct RowLook {
  const char* caption;
  const char* captionKey;
  const char* captionName;
  /// Field-named pieces: the counter, the check mark, the offer marker, the "Use" caption and
  /// the lock over a design not owned.
  const char* counter;
  const char* check;
  const char* coin;
  const char* use;
  const char* lock;
  engine::Vec2 thumbSize;
};

// The background thumbnails are portrait cards, the others square.
constexpr RowLook kRows[4] = {
    {"Dice",
     "shop.dice",
     "shopDice",
     "ballText",
     "ballImageCheck",
     "ballImageCoin",
     "ballImageUse",
     "ballImageLock",
     {108, 108}},
    {"Pins",
     "shop.pins",
     "shopPins",
     "pinText",
     "pinImageCheck",
     "pinImageCoin",
     "pinImageUse",
     "pinImageLock",
     {108, 108}},
    {"Board",
     "shop.board",
     "shopBoard",
     "laneText",
     "laneImageCheck",
     "laneImageCoin",
     "laneImageUse",
     "laneImageLock",
     {112, 112}},
    {"Background",
     "shop.background",
     "shopBackground",
     "clubText",
     "clubImageCheck",
     "clubImageCoin",
     "clubImageUse",
     "clubImageLock",
     {74, 120}},
};

constexpr engine::Vec2 kRowSize{440, 138};
constexpr float kRowGap = 16.0f;
constexpr engine::Vec2 kThumbAt{136, 69};
constexpr float kInfoX = 282.0f;
constexpr engine::Vec2 kInfoSize{170, 30};
constexpr engine::Vec2 kBadgeSize{170, 46};
constexpr engine::Color kMuted{0.38f, 0.43f, 0.55f, 1};
constexpr engine::Color kInUseGlyph{0.16f, 0.66f, 0.30f, 1};

// A browse step: the new design slides in from the side it comes from and grows to its size;
// the row shows it from the first frame, so the counter never lags behind the arrows.
constexpr float kBrowseSeconds = 0.28f;
constexpr float kSlide = 36.0f;

void AddRowStates(engine::Animator& anim, int row, const std::string& thumb) {
  const std::string op = EquImageHelper::OperationName(row);
  for (float side : {-1.0f, 1.0f}) {
    engine::Clip clip(kBrowseSeconds);
    clip.AnchoredPosition(thumb,
                          {{0.0f, {kThumbAt.x + side * kSlide, kThumbAt.y}, engine::Ease::OutQuad},
                           {kBrowseSeconds, kThumbAt}});
    clip.Scale(thumb, {{0.0f, {0.8f, 0.8f}, engine::Ease::OutQuad}, {kBrowseSeconds, {1, 1}}});
    clip.GraphicAlpha(thumb, {{0.0f, 0.0f}, {kBrowseSeconds * 0.6f, 1.0f}});
    clip.AddEvent(0.0f, op);
    anim.AddState(side < 0 ? EquipmentManager::LeftState(row) : EquipmentManager::RightState(row),
                  std::move(clip), EquipmentManager::IdleState(row));
  }
  // At rest nothing moves, so a shop left open costs no frames.
  engine::Clip idle(0.01f);
  idle.AnchoredPosition(thumb, {{0.0f, kThumbAt}});
  idle.Scale(thumb, {{0.0f, {1, 1}}});
  idle.GraphicAlpha(thumb, {{0.0f, 1.0f}});
  anim.AddState(EquipmentManager::IdleState(row), std::move(idle));
}

struct PillLook {
  const char* sprite;
  const char* glyph;
  engine::Color glyphColor;
  engine::Color textColor;
};
// In use is a quiet label; Use and the video's offer look like the game's buttons, the offer
// like its green call to action.
constexpr PillLook kInUseLook{"Sprites/sliderTrack", "Sprites/Icons/check", kInUseGlyph, kInk};
constexpr PillLook kUseLook{"Sprites/sliderFill", nullptr, kWhite, kWhite};
constexpr PillLook kOfferLook{"Sprites/button", "Sprites/Icons/video", kWhite, kWhite};

// A rounded label in the badge area: a pill with an optional glyph and its caption.
engine::GameObject& Pill(engine::GameObject& area, const char* name, const PillLook& look,
                         const char* caption, const char* key) {
  const char* glyph = look.glyph;
  engine::GameObject& pill = area.CreateChild(name);
  Stretch(pill);
  auto& image = AddImage(pill, look.sprite, kWhite);
  image.type = engine::Image::Type::Sliced;
  image.raycastTarget = false;
  float left = 12.0f;
  if (glyph) {
    engine::GameObject& g = pill.CreateChild("icon");
    Rect(g, {28, kBadgeSize.y / 2}, {26, 26});
    AddImage(g, glyph, look.glyphColor).raycastTarget = false;
    left = 46.0f;
  }
  engine::Text& text =
      TextAt(pill, "label", {(left + kBadgeSize.x - 10) / 2, kBadgeSize.y / 2},
             {kBadgeSize.x - 10 - left, kBadgeSize.y - 6}, caption, 18, look.textColor);
  text.fontStyle = engine::Text::FontStyle::Bold;
  Fit(text, 10);
  UiText::Mark(text, key);
  return pill;
}

void BuildRow(engine::GameObject& body, int f, EquipmentManager& eq, EquImageHelper& helper) {
  const RowLook& look = kRows[f];
  const auto i = static_cast<std::size_t>(f);
  const int n = f + 1;
  const std::string number = std::to_string(n);

  engine::GameObject& row = body.CreateChild("shopRow" + number);
  Rect(row, {kRowSize.x / 2, 600 - kRowSize.y / 2 - static_cast<float>(f) * (kRowSize.y + kRowGap)},
       kRowSize);
  auto& card = AddImage(row, "Sprites/panel", kWhite);
  card.type = engine::Image::Type::Sliced;
  card.raycastTarget = false;

  // The thumbnail is the row's button; its picture comes with the first refresh.
  engine::GameObject& thumb = row.CreateChild(EquipmentManager::kFamilies[i].buttonName);
  Rect(thumb, kThumbAt, look.thumbSize);
  auto& thumbImage = AddImage(thumb, "", kWhite);
  thumbImage.preserveAspect = true;
  auto& button = thumb.AddComponent<engine::Button>();
  button.onClick.AddListener([&eq, &button] { eq.OnClicked(button); });
  eq.thumbImage[i] = &thumbImage;

  if (f == EquipmentManager::kClub) {
    // The board in use on the background shown.
    engine::GameObject& small = thumb.CreateChild("activeTableClub");
    Rect(small, {look.thumbSize.x / 2, look.thumbSize.y / 2}, {56, 56});
    eq.activeTableClub = &AddImage(small, "", kWhite);
    eq.activeTableClub->raycastTarget = false;
    eq.activeTableClub->preserveAspect = true;
  }

  engine::GameObject& lock = thumb.CreateChild(look.lock);
  Rect(lock, {look.thumbSize.x - 12, 14}, {34, 34});
  auto& lockBack = AddImage(lock, "Sprites/sliderTrack", {0.12f, 0.15f, 0.28f, 0.9f});
  lockBack.type = engine::Image::Type::Sliced;
  lockBack.raycastTarget = false;
  engine::GameObject& lockGlyph = lock.CreateChild("icon");
  Rect(lockGlyph, {17, 17}, {22, 22});
  AddImage(lockGlyph, "Sprites/Icons/lock", kWhite).raycastTarget = false;
  lock.SetActive(false);
  eq.imageLock[i] = &lock;

  // Over the thumbnail, so that a quick second tap on an arrow finds it while the new design
  // slides in.
  using Browse = void (EquipmentManager::*)();
  constexpr Browse kLeft[4] = {
      &EquipmentManager::ButtonL1Clicked, &EquipmentManager::ButtonL2Clicked,
      &EquipmentManager::ButtonL3Clicked, &EquipmentManager::ButtonL4Clicked};
  constexpr Browse kRight[4] = {
      &EquipmentManager::ButtonR1Clicked, &EquipmentManager::ButtonR2Clicked,
      &EquipmentManager::ButtonR3Clicked, &EquipmentManager::ButtonR4Clicked};
  const Browse left = kLeft[f], right = kRight[f];
  ButtonAt(row, "ButtonL" + number + "Clicked", {40, kRowSize.y / 2}, {58, 58}, "Sprites/arrowLeft",
           [&eq, left] { (eq.*left)(); });
  ButtonAt(row, "ButtonR" + number + "Clicked", {kRowSize.x - 40, kRowSize.y / 2}, {58, 58},
           "Sprites/arrowRight", [&eq, right] { (eq.*right)(); });

  engine::Text& caption =
      TextAt(row, look.captionName, {kInfoX, 108}, kInfoSize, look.caption, 24, kInk);
  caption.alignment = engine::Text::Alignment::MiddleLeft;
  caption.fontStyle = engine::Text::FontStyle::Bold;
  caption.wrap = false;
  Fit(caption, 12);
  UiText::Mark(caption, look.captionKey);
  engine::Text& counter =
      TextAt(row, look.counter, {kInfoX, 80}, kInfoSize,
             "1" + std::string(EquipmentManager::kFamilies[i].counterSuffix), 20, kMuted);
  counter.alignment = engine::Text::Alignment::MiddleLeft;
  counter.wrap = false;
  eq.counterText[i] = &counter;

  // The badge area says what a tap on the design does, and takes that tap too.
  engine::GameObject& area = row.CreateChild("tagPlace" + number);
  Rect(area, {kInfoX, 38}, kBadgeSize);
  AddImage(area, "", {1, 1, 1, 0});
  auto& areaButton = area.AddComponent<engine::Button>();
  areaButton.transition = engine::Selectable::Transition::None;
  areaButton.onClick.AddListener([&eq, &button] { eq.OnClicked(button); });
  eq.tagPlace[i] = &area;
  eq.imageCheck[i] = &Pill(area, look.check, kInUseLook, "In use", "shop.inUse");
  eq.imageCoin[i] =
      &Pill(area, look.coin, kOfferLook, "Watch a video to unlock", "shop.watchVideo");
  eq.imageUse[i] = &Pill(area, look.use, kUseLook, "Use", "shop.use");
  eq.imageCoin[i]->SetActive(false);
  eq.imageUse[i]->SetActive(false);

  auto& anim = row.AddComponent<engine::Animator>();
  // The shop opened from a match stands over a frozen board: the rows keep their own time.
  anim.updateMode = engine::Animator::UpdateMode::Unscaled;
  AddRowStates(anim, n, EquipmentManager::kFamilies[i].buttonName);
  anim.RegisterOperation(EquImageHelper::OperationName(n), [&helper, n] {
    switch (n) {
      case 1:
        helper.SetImage1();
        break;
      case 2:
        helper.SetImage2();
        break;
      case 3:
        helper.SetImage3();
        break;
      default:
        helper.SetImage4();
        break;
    }
  });
  eq.animator[i] = &anim;
}

}  // namespace

void BuildShopRows(engine::GameObject& panel, engine::GameObject& body,
                   EquipmentManager& equipment) {
  auto& helper = panel.AddComponent<EquImageHelper>();
  helper.equipment = &equipment;
  for (int f = 0; f < 4; ++f) BuildRow(body, f, equipment, helper);
}

}  // namespace brisquel
