/*
 * Builds and runs the rewarded video page and a debug page about the ads. BuildVideoPanel creates
 * both under the canvas and wires their components to the ads manager, which may be null.
 * VideoScreen attaches itself to a DesktopAds provider in Start; while that provider plays, Update
 * passes its progress to Show, which draws the frame. Taps on close and on the link go to the
 * provider, and OpenVideo and CloseVideo switch the page and the music. AdsDebuggerView prints the
 * manager's state as text.
 */
#include "scene/VideoPanel.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "app/GameManager.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/UiTexts.h"
#include "scene/PanelKit.h"
#include "scene/Panels.h"
#include "services/AdsManager.h"
#include "services/AdsProvider.h"

namespace brisquel {

using namespace scenekit;

namespace {

// Where one picture gives way to the next, as parts of the video.
constexpr double kBoardFrom = 0.4;
// With the value above this makes three spans: the logo up to 0.4, the board up to 0.75 and the
// prize from there to the end.
constexpr double kPrizeFrom = 0.75;

// Finds the manager by its path in the scene; null when the object or the component is missing,
// which the callers allow for.
AdsManager* AdsOf(const engine::Scene& scene) {
  engine::GameObject* o = scene.Find("GameManager/AdsManager");
  return o ? o->GetComponent<AdsManager>() : nullptr;
}

}  // namespace

void VideoScreen::Start() {
  if (!ads) return;
  // Only the desktop provider draws its video on this screen. With another one the cast gives null
  // and Update, CloseClicked and LinkClicked do nothing.
  provider = dynamic_cast<DesktopAds*>(ads->Provider());
  if (provider) provider->AttachScreen(this);
}

void VideoScreen::OnDestroy() {
  // Detaches so that the provider doesn't keep a pointer to a destroyed screen.
  if (provider) provider->DetachScreen(this);
  provider = nullptr;
}

// Redraws only during playback, so the last frame stays as it is once the provider stops playing.
void VideoScreen::Update() {
  if (!provider || !provider->Playing()) return;
  Show(provider->Progress(), provider->SecondsLeft(), provider->RewardEarned());
}

// Sets up the prize picture, the caption and a first frame before the page is switched on, so
// nothing from the previous video shows through. The music is paused last.
void VideoScreen::OpenVideo() {
  if (!page) return;
  if (prize) {
    // The prize shown follows the award type at the moment of opening: a flash for the speed
    // award, a bag for the others.
    bool flash = AdsManager::awardType == AdsManager::kFlashSpeedAward;
    prize->sprite = engine::Resources::LoadSprite(flash ? "Sprites/flash" : "Sprites/Icons/bag");
    prize->SetAllDirty();
  }
  if (linkCaption) UiTexts::Apply(*linkCaption, "notification.open");
  Show(0.0, provider ? provider->SecondsLeft() : 0.0, false);
  page->SetActive(true);
  if (gManager) gManager->PauseBackgroundMusic(true);
}

void VideoScreen::CloseVideo() {
  // Leaves early when the page is already closed, so a second call doesn't resume the music again.
  if (!page || !page->activeSelf()) return;
  page->SetActive(false);
  if (gManager) gManager->PauseBackgroundMusic(false);
}

// Passes the tap on and does not hide the page itself; that is done in CloseVideo.
void VideoScreen::CloseClicked() {
  if (provider) provider->Close();
}

void VideoScreen::LinkClicked() {
  if (provider) provider->Click();
}

// Draws one frame from the played part p, from 0 to 1, the seconds left and whether the reward is
// earned. Each widget is optional. All three slides are updated, hidden ones too, so the formulas
// must hold for any p in the range.
void VideoScreen::Show(double p, double secondsLeft, bool earned) {
  // The ring empties as the video plays: at p = 0.25 it is three quarters full. Once the reward is
  // earned it is full again, around the check mark.
  if (ring) ring->fillAmount = earned ? 1.0f : static_cast<float>(1.0 - p);
  if (countdown) {
    countdown->gameObject().SetActive(!earned);
    // Rounds up, so 4.2 seconds show as 5 and the count reaches 0 only when no time is left.
    countdown->text = std::to_string(static_cast<int>(std::ceil(secondsLeft)));
  }
  if (rewarded) rewarded->SetActive(earned);
  if (progress) progress->fillAmount = static_cast<float>(p);
  // An earned reward brings the prize at once, whatever p is. Otherwise p = 0.5 gives slide 1, the
  // board.
  int shown = earned || p >= kPrizeFrom ? 2 : p >= kBoardFrom ? 1 : 0;
  for (std::size_t i = 0; i < slides.size(); ++i) {
    if (slides[i]) slides[i]->SetActive(static_cast<int>(i) == shown);
  }
  // A little movement in each picture, so that it reads as a video.
  if (slides[0]) {
    // The logo grows from 0.9 to 1.05 during its own span; at p = 0.2 it is halfway, at 0.975. The
    // min stops the growth there.
    float grow = static_cast<float>(0.9 + 0.15 * std::min(p / kBoardFrom, 1.0));
    slides[0]->localScale = {grow, grow};
  }
  if (slides[1]) {
    // The part of the board's span that has passed: p = 0.575 gives 0.5 and a turn of -45 degrees.
    // Before the span it is negative and after it above 1, hence the clamp.
    double part = (p - kBoardFrom) / (kPrizeFrom - kBoardFrom);
    slides[1]->localRotation = static_cast<float>(-90.0 * std::clamp(part, 0.0, 1.0));
  }
  if (slides[2]) {
    // One beat a second between 0.96 and 1.04. It uses unscaled time, so the game's time scale
    // doesn't change the beat.
    float pulse =
        static_cast<float>(1.0 + 0.04 * std::sin(engine::Time::unscaledTime * 2.0 * 3.14159));
    slides[2]->localScale = {pulse, pulse};
  }
}

// Fills the text as soon as the view is enabled, without waiting for the next Update.
void AdsDebuggerView::OnEnable() {
  Refresh();
}

void AdsDebuggerView::Update() {
  Refresh();
}

// Rebuilds the whole report on each call and then compares it with what is shown. Without a
// manager the report is a single line saying so.
void AdsDebuggerView::Refresh() {
  if (!text) return;
  std::ostringstream out;
  if (!ads) {
    out << "No ads component";
  } else {
    AdsProvider* sdk = ads->Provider();
    out << "Provider: " << (sdk ? sdk->Name() : "none") << "\n";
    out << "SDK started: " << (ads->SdkStarted() ? "yes" : "no") << "\n";
    out << "Slot: " << AdsManager::SlotStateName(ads->State()) << "\n";
    out << "Ready: " << (AdsManager::rewardVideoReady ? "yes" : "no") << "\n";
    out << "Award type: " << AdsManager::awardType << "\n";
    out << "Load requests: " << ads->LoadRequests() << "\n";
    out << "Retries: " << ads->Retries();
    // The wait is printed only when RetryIn holds a value; 1.2 seconds read as "next in 2 s".
    if (auto in = ads->RetryIn()) out << " (next in " << static_cast<int>(std::ceil(*in)) << " s)";
    out << "\n";
    out << "Last error: " << (ads->LastError().empty() ? "none" : ads->LastError());
  }
  // This runs every frame, so the text is marked for redrawing only when it has really changed.
  if (text->text != out.str()) {
    text->text = out.str();
    text->SetAllDirty();
  }
}

namespace {

constexpr engine::Color kInk{0.16f, 0.2f, 0.36f, 1};

// A green button with a white glyph at its left and a bold caption beside it.
engine::GameObject& GlyphButton(engine::GameObject& parent, const std::string& name,
                                engine::Vec2 at, engine::Vec2 size, const std::string& glyph,
                                const std::string& caption, int fontSize,
                                std::function<void()> onClick) {
  engine::GameObject& b = ButtonAt(parent, name, at, size, "Sprites/button", std::move(onClick));
  b.GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
  // Sizes follow the height. A button of 240 by 66 has a glyph 33 wide centred at x = 35.7, so it
  // ends at 52.2.
  float side = size.y * 0.5f;
  engine::GameObject& g = b.CreateChild("icon");
  Rect(g, {size.y * 0.2f + side * 0.5f + 6.0f, size.y * 0.52f}, {side, side});
  AddImage(g, glyph, kWhite).raycastTarget = false;
  float left = size.y * 0.2f + side + 14.0f;
  engine::GameObject& label = b.CreateChild("label");
  // Keeps the same margin on both sides, so the caption is centred on the button and clear of the
  // glyph. For 240 by 66 the margin is 60.2 and the label 119.6 wide.
  Rect(label, {size.x * 0.5f, size.y * 0.52f}, {size.x - 2.0f * left, size.y * 0.7f});
  engine::Text& t = AddText(label, caption, fontSize, kWhite);
  t.fontStyle = engine::Text::FontStyle::Bold;
  t.wrap = false;
  // A long translation shrinks down to size 12 instead of breaking into lines.
  t.bestFit = true;
  t.bestFitMaxSize = fontSize;
  t.bestFitMinSize = 12;
  return b;
}

// A plain picture that keeps its proportions inside the given size and lets taps through.
engine::GameObject& Picture(engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                            engine::Vec2 size, const std::string& sprite) {
  engine::GameObject& o = parent.CreateChild(name);
  Rect(o, at, size);
  auto& image = AddImage(o, sprite, kWhite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return o;
}

// Builds the page from back to front and stores in the screen the parts that Show changes. The
// component sits on the holder and not on the page, so hiding the page doesn't deactivate the
// object it runs on.
void BuildVideo(engine::GameObject& canvas, GameManager& game, AdsManager* ads) {
  engine::GameObject& holder = canvas.CreateChild("rewardedVideo");
  Stretch(holder);
  auto& screen = holder.AddComponent<VideoScreen>();
  screen.ads = ads;
  screen.gManager = &game;

  // The page takes every tap: nothing under the video can be reached while it plays.
  engine::GameObject& page = Panel(holder, "videoPage", nullptr, false);
  auto* background = page.GetComponent<engine::Image>();
  background->sprite = engine::Resources::LoadSprite("Sprites/menuBackground");
  background->color = kWhite;
  screen.page = &page;

  // Each picture is a holder centred on the middle of the video, so it turns and grows there.
  auto slide = [&page](const char* name) -> engine::GameObject& {
    engine::GameObject& s = page.CreateChild(name);
    // A slide is 480 by 520, so a child at {240, 260} lies on its centre. The board and the die
    // are both placed there and turn in place.
    Rect(s, {240, 440}, {480, 520});
    return s;
  };
  engine::GameObject& logo = slide("videoLogo");
  Picture(logo, "videoLogoArt", {240, 330}, {420, 158}, "Sprites/logo");
  Picture(logo, "videoAppIcon", {240, 150}, {150, 150}, "Sprites/icon");
  engine::GameObject& board = slide("videoBoard");
  Picture(board, "videoBoardArt", {240, 260}, {360, 360}, "Tables/1");
  Picture(board, "videoDie", {240, 260}, {84, 84}, "Dices/diceModel1/diceResult/6");
  engine::GameObject& prize = slide("videoPrize");
  Picture(prize, "videoTrophy", {240, 330}, {220, 220}, "Sprites/trophy");
  engine::GameObject& award =
      Picture(prize, "videoPrizeIcon", {240, 120}, {150, 150}, "Sprites/Icons/bag");
  screen.prize = award.GetComponent<engine::Image>();
  // The order matters: Show picks slides by index and gives each index its own movement.
  screen.slides = {&logo, &board, &prize};

  // A dark band at the top keeps the countdown and the close button readable on any picture.
  engine::GameObject& bar = page.CreateChild("videoBar");
  Rect(bar, {240, 760}, {480, 80});
  AddImage(bar, "", {0.0f, 0.0f, 0.0f, 0.35f}).raycastTarget = false;

  // It tells a video from a panel of the game.
  Picture(page, "videoIcon", {240, 760}, {40, 40}, "Sprites/Icons/video");

  engine::GameObject& ring = page.CreateChild("videoCountdown");
  Rect(ring, {52, 760}, {60, 60});
  auto& ringImage = AddImage(ring, "Sprites/selector", kWhite);
  // Show drives the ring through fillAmount, which has an effect only on an image of the Filled
  // type.
  ringImage.type = engine::Image::Type::Filled;
  ringImage.fillMethod = engine::Image::FillMethod::Radial360;
  ringImage.fillOrigin = 2;
  ringImage.raycastTarget = false;
  screen.ring = &ringImage;
  engine::GameObject& seconds = ring.CreateChild("videoSeconds");
  Stretch(seconds);
  screen.countdown = &AddText(seconds, "", 26, kWhite);
  screen.countdown->fontStyle = engine::Text::FontStyle::Bold;
  engine::GameObject& check = ring.CreateChild("videoRewarded");
  Centred(check, {0, 0}, {32, 32});
  AddImage(check, "Sprites/Icons/check", kWhite).raycastTarget = false;
  // Starts hidden; Show swaps it with the seconds when the reward is earned.
  check.SetActive(false);
  screen.rewarded = &check;

  // The callback refers to the component on the holder, which is also an ancestor of this button.
  ButtonAt(page, "closeVideo", {428, 760}, {48, 48}, "Sprites/Icons/close",
           [&screen] { screen.CloseClicked(); });

  engine::GameObject& track = page.CreateChild("videoProgress");
  Rect(track, {240, 168}, {400, 14});
  auto& trackImage = AddImage(track, "Sprites/sliderTrack", kWhite);
  trackImage.type = engine::Image::Type::Sliced;
  trackImage.raycastTarget = false;
  engine::GameObject& fill = track.CreateChild("videoProgressFill");
  Stretch(fill);
  auto& fillImage = AddImage(fill, "Sprites/sliderFill", kWhite);
  fillImage.type = engine::Image::Type::Filled;
  fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
  // Starts empty and grows with p, the opposite of the ring.
  fillImage.fillAmount = 0.0f;
  fillImage.raycastTarget = false;
  screen.progress = &fillImage;

  engine::GameObject& link =
      GlyphButton(page, "videoLink", {240, 96}, {240, 66}, "Sprites/Icons/globe", "Open", 26,
                  [&screen] { screen.LinkClicked(); });
  // The label is found by the name GlyphButton gives it. Keeping its text lets OpenVideo replace
  // "Open" with the translated caption each time.
  if (engine::GameObject* label = link.Find("label")) {
    screen.linkCaption = label->GetComponent<engine::Text>();
  }
}

// Builds the page even when ads is null; the view then prints its message about the missing
// component.
void BuildDebugger(engine::GameObject& canvas, AdsManager* ads) {
  engine::GameObject& page = Panel(canvas, "adsDebugger", nullptr, false);
  constexpr engine::Vec2 kBox{420, 420};
  // A dimmed page that takes every tap, with the box in its middle.
  page.GetComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.62f};
  engine::GameObject& box = page.CreateChild("adsDebuggerBox");
  Rect(box, {240, 420}, kBox);
  AddImage(box, "Sprites/dialog", kWhite).type = engine::Image::Type::Sliced;
  engine::Text& title =
      TextAt(box, "adsDebuggerTitle", {kBox.x / 2, 376}, {360, 44}, "Rewarded videos", 28, kInk);
  title.fontStyle = engine::Text::FontStyle::Bold;
  engine::Text& body = TextAt(box, "adsDebuggerText", {kBox.x / 2, 214}, {360, 260}, "", 20, kInk);
  body.alignment = engine::Text::Alignment::MiddleLeft;
  body.bestFit = true;
  // The size given above becomes the upper limit, so a long report shrinks from 20 to at most 12
  // to fit the box.
  body.bestFitMaxSize = body.fontSize;
  body.bestFitMinSize = 12;
  auto& view = page.AddComponent<AdsDebuggerView>();
  view.ads = ads;
  view.text = &body;
  GlyphButton(box, "closeAdsDebugger", {kBox.x / 2, 50}, {200, 62}, "Sprites/Icons/close", "Close",
              24, [&page] { page.SetActive(false); });
  // Gives the manager the page, not the view. Enabling the page also enables the view on it, which
  // refreshes the text.
  if (ads) ads->debugger = &page;
}

}  // namespace

// The manager is looked up once and shared by both pages, so its object must be in the scene
// before this call.
void BuildVideoPanel(engine::GameObject& canvas, GameManager& game) {
  AdsManager* ads = AdsOf(canvas.scene());
  BuildVideo(canvas, game, ads);
  BuildDebugger(canvas, ads);
}

nlohmann::json AdsSnapshot(const engine::Scene& scene) {
  AdsManager* ads = AdsOf(scene);
  // Gives a JSON null instead of an object, so a reader can tell a missing manager from one that
  // is not ready.
  if (!ads) return nullptr;
  return {
      {"ready", AdsManager::rewardVideoReady},
      {"awardType", AdsManager::awardType},
      {"speedOn", ads->speedOn},
      {"requests", ads->LoadRequests()},
      {"showing", ads->Showing()},
      {"state", AdsManager::SlotStateName(ads->State())},
      {"retries", ads->Retries()},
  };
}

}  // namespace brisquel
