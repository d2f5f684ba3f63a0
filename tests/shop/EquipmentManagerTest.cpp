/*
 * Drives the equipment shop on the real scene with simulated taps and checks three places against
 * each other: what the rows show, what EquipmentManager holds and what the preference store keeps.
 * A test seeds the store before the launch, then loads a video if it needs one, opens the panel
 * and taps. Rows count from 1 in object names and animator states, while families and designs
 * count from 0, so a row's family is row - 1. Tests that loop over cases call SetUp and TearDown
 * themselves inside the pair the framework runs, so both must stand being run twice in a row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AdsFixture.h"
#include "settings/Settings.h"
#include "shop/EquipmentManager.h"

namespace brisquel::testing {
namespace {

using Callback = AdsProvider::Callback;

// f must be 0 to 3, in the order ball, pin, lane, club; tests that work by row subtract 1 first.
const EquipmentManager::Family& FamilyOf(int f) {
  return EquipmentManager::kFamilies[static_cast<std::size_t>(f)];
}

// Gives the store key whose value 1 marks a design as owned, with the design counted from 0:
// family 2 and design 5 give "Lane5".
std::string Key(int f, int design) {
  return FamilyOf(f).ownedKeys->Key(design);
}

/// The shop on the real scene, driven by taps on its rows, with the scripts' video network.
class ShopTest : public AdsFixture {
 protected:
  // Each case of a table starts on a store of its own.
  void SetUp() override {
    // The store is emptied before the base set-up, so whatever the base starts cannot pick up keys
    // written by the case before.
    store.DeleteAll();
    AdsFixture::SetUp();
  }

  /// Launches with the headless network up (its first load asked for, none loaded yet).
  void LaunchShop() {
    LaunchWith(&Net());
    host->RunFrames(2);
  }
  // The tests pass 0 after a plain launch and 1 over a running match, where opening the shop
  // freezes the time scale. The frame run afterwards lets the panel take its state before a test
  // reads or taps it.
  void OpenShop(int from = 0) {
    GameManager::instance->uiManager->Equipment(from);
    host->RunFrames(1);
  }
  EquipmentManager& Eq() { return *GameManager::instance->equManager; }
  // The path must exist in the scene: the expectation names a missing one but does not end the
  // test before the dereference.
  engine::GameObject& Obj(const std::string& path) {
    engine::GameObject* o = scene->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  /// A person's tap at the centre of a row's control, through the hit test; Covered when
  /// something else there takes it.
  engine::UiResult TapRow(int row, const std::string& control) {
    const std::string n = std::to_string(row);
    // Any control other than "left" and "right" means the thumbnail button: row 2 with "left"
    // resolves to ButtonL2Clicked, and with "image" to the button name of family 1.
    engine::GameObject* target = &Obj(control == "left"    ? "ButtonL" + n + "Clicked"
                                      : control == "right" ? "ButtonR" + n + "Clicked"
                                                           : FamilyOf(row - 1).buttonName);
    // The lambda runs later, inside the next frame, so the result is shared with it instead of
    // captured by reference to a local.
    auto result = std::make_shared<engine::TapResult>();
    host->input().Queue(
        [target, result](engine::Scene&) { *result = engine::UiInput::TapOn(*target); });
    host->RunFrames(1);
    // A hit on anything but the intended object reads as Missed; otherwise the outcome reported by
    // the tap itself is passed on.
    if (result->hit != target) return engine::UiResult::Missed;
    return result->result;
  }
  /// Browses row `row` right `times` times.
  void BrowseRight(int row, int times) {
    // The assertion returns from this helper only, so after a failed tap the calling test goes on
    // with the steps made so far.
    for (int k = 0; k < times; ++k) ASSERT_EQ(TapRow(row, "right"), engine::UiResult::Done);
  }
  std::string Counter(int f) { return Eq().counterText[static_cast<std::size_t>(f)]->text; }
  // A missing sprite gives an empty string, so the comparison with the expected path fails with a
  // readable message instead of a null access.
  std::string Thumbnail(int f) {
    const auto& sprite = Eq().thumbImage[static_cast<std::size_t>(f)]->sprite;
    return sprite ? sprite->path : "";
  }
  std::string BoardPicture() {
    const auto& sprite = Obj("panelGame/board/boardImage").GetComponent<engine::Image>()->sprite;
    return sprite ? sprite->path : "";
  }
  engine::Color GameBackground() { return Obj("panelGame").GetComponent<engine::Image>()->color; }
  /// What the player sees of row f's badge: area, check mark, offer marker, "Use", lock.
  std::vector<bool> Badge(int f) {
    auto i = static_cast<std::size_t>(f);
    // Check, offer and use count only while the area around them is active, so a marker left on
    // inside a hidden area is not taken as seen. The lock is read by itself because it can stand
    // without the area, as on a design not owned with no video ready.
    bool area = Eq().tagPlace[i]->activeSelf();
    return {area, area && Eq().imageCheck[i]->activeSelf(), area && Eq().imageCoin[i]->activeSelf(),
            area && Eq().imageUse[i]->activeSelf(), Eq().imageLock[i]->activeSelf()};
  }
  long Bought() const {
    long n = 0;
    for (const auto& e : RemoteServicesManager::LoggedEvents()) {
      if (e.find("_BOUGHT") != std::string::npos) ++n;
    }
    return n;
  }
};

// Each step is taken modulo the size of the family: left from ball 0 lands on 9 and reads "10/10",
// right from club 17 lands on 0 and reads "1/18".
TEST_F(ShopTest, BrowsingWrapsAtBothEndsAndShowsTheNewDesign) {
  struct Case {
    int row;
    int from;
    const char* control;
    // The start and shown designs count from 0, the counter and the thumbnail path from 1.
    int shown;
    const char* counter;
    const char* thumbnail;
  };
  const Case cases[] = {
      {1, 0, "left", 9, "10/10", "BallThumbs/10"},    {1, 9, "right", 0, "1/10", "BallThumbs/1"},
      {2, 5, "left", 4, "5/20", "PinThumbs/5"},       {3, 29, "right", 0, "1/30", "LaneThumbs/1"},
      {3, 12, "right", 13, "14/30", "LaneThumbs/14"}, {4, 17, "right", 0, "1/18", "ClubThumbs/1"},
      {4, 0, "left", 17, "18/18", "ClubThumbs/18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.control + " from " + std::to_string(c.from));
    SetUp();
    const int f = c.row - 1;
    // Both keys get the same design, so the row starts there whichever of the two it opens on.
    store.SetInt(FamilyOf(f).posKey->Key(), c.from);
    store.SetInt(FamilyOf(f).activeKey->Key(), c.from);
    LaunchShop();
    OpenShop();
    ASSERT_EQ(TapRow(c.row, c.control), engine::UiResult::Done);
    EXPECT_EQ(EquipmentManager::ShownPos(f), c.shown);
    EXPECT_EQ(Counter(f), c.counter) << "the row shows its new design from the tap's frame";
    EXPECT_EQ(Thumbnail(f), c.thumbnail);
    engine::Animator& anim = *Eq().animator[static_cast<std::size_t>(f)];
    const std::string side = c.control;
    // The slide must be running in the tap's own frame and must have given way to the idle state
    // after one second.
    EXPECT_EQ(anim.currentState(), (side == "left" ? EquipmentManager::LeftState(c.row)
                                                   : EquipmentManager::RightState(c.row)));
    host->Advance(1.0);
    EXPECT_EQ(anim.currentState(), EquipmentManager::IdleState(c.row));
    EXPECT_FALSE(anim.IsPlaying()) << "a shop at rest costs no frames";
    EXPECT_EQ(engine::Prefs::GetInt(FamilyOf(f).posKey->Key()), c.from)
        << "browsing stores nothing";
    TearDown();
  }
}

// Taps on an arrow one frame after another all browse: the design sliding in never takes them.
TEST_F(ShopTest, QuickTapsOnAnArrowAllBrowse) {
  // Three taps left go from pin 0 to 19, 18 and 17, and three right come back over 18 and 19 to 0.
  // A tap that slipped through to the thumbnail would leave a trace: on the owned pin 19 it would
  // change activePin, on a pin not owned it would show the loaded video.
  store.SetInt("Pin0", 1);
  store.SetInt("Pin19", 1);
  LaunchShop();
  LoadVideo();
  OpenShop();
  for (const char* side : {"left", "right"}) {
    SCOPED_TRACE(side);
    for (int k = 0; k < 3; ++k) ASSERT_EQ(TapRow(2, side), engine::UiResult::Done);
  }
  EXPECT_EQ(EquipmentManager::pinPos, 0);
  EXPECT_TRUE(Net().Shows().empty()) << "no tap reached the thumbnail";
  EXPECT_EQ(EquipmentManager::activePin, 0);
}

// The shop opened from a match freezes the board's time; its rows still finish their steps.
TEST_F(ShopTest, BrowsingOverAFrozenMatchEndsAtRest) {
  StartMatchWith(&Net(), {1, 3}, {3});
  OpenShop(1);
  // Holds the premise: with the clock running, the test would say nothing about rows that finish
  // their steps on a frozen board.
  ASSERT_EQ(engine::Time::timeScale, 0.0f);
  ASSERT_EQ(TapRow(3, "right"), engine::UiResult::Done);
  host->Advance(1.0);
  engine::GameObject& thumb = Obj("ImageLane");
  EXPECT_EQ(Eq().animator[2]->currentState(), "idle3");
  // Opacity and scale are checked besides the state, because a slide stopped halfway could leave
  // the thumbnail faded or shrunk.
  EXPECT_FLOAT_EQ(thumb.GetComponent<engine::Image>()->color.a, 1.0f);
  EXPECT_FLOAT_EQ(thumb.localScale.x, 1.0f);
  EXPECT_EQ(Counter(EquipmentManager::kLane), "2/30");
}

// The badge tells what a tap on the shown design would do.
TEST_F(ShopTest, TheBadgeFollowsTheShownDesignAndTheVideo) {
  struct Case {
    const char* name;
    int design;  // pin 0 is in use, 1 owned, 2 not owned
    bool videoReady;
    std::vector<bool> badge;  // area, check, offer, use, lock
  };
  const Case cases[] = {
      {"owned, in use", 0, false, {true, true, false, false, false}},
      {"owned, not in use", 1, false, {true, false, false, true, false}},
      {"not owned, a video ready", 2, true, {true, false, true, false, true}},
      {"not owned, no video", 2, false, {false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // No active key is stored, so pin 0 counts as in use by default.
    store.SetInt("Pin0", 1);
    store.SetInt("Pin1", 1);
    LaunchShop();
    if (c.videoReady) LoadVideo();
    OpenShop();
    // The design number doubles as the number of steps, because the row opens on design 0.
    BrowseRight(2, c.design);
    EXPECT_EQ(Badge(EquipmentManager::kPin), c.badge);
    TearDown();
  }
}

// The video loads while the panel is already open, so the badges must change without a browse or a
// reopening. The lane not owned gains the offer beside its lock, while ball 0, owned and in use,
// keeps its check mark.
TEST_F(ShopTest, AVideoThatLoadsOffersEveryDesignNotOwned) {
  store.SetInt("Ball0", 1);
  LaunchShop();
  OpenShop();
  BrowseRight(3, 4);
  ASSERT_FALSE(Badge(EquipmentManager::kLane)[0]) << "nothing to offer yet";
  LoadVideo();
  EXPECT_EQ(Badge(EquipmentManager::kLane), (std::vector<bool>{true, false, true, false, true}));
  EXPECT_EQ(Badge(EquipmentManager::kBall), (std::vector<bool>{true, true, false, false, false}));
}

// A tap on an owned design puts it to use at once and applies it to the game, with no video and
// no analytics event; the purchase sound plays.
TEST_F(ShopTest, AnOwnedDesignIsPutToUseWithOneTap) {
  struct Case {
    int row;
    // Reads the design's effect from the scene. It is a function because each case builds a new
    // scene and the value exists only after the tap.
    std::function<std::string()> applied;
    const char* expected;
  };
  const Case cases[] = {
      {1, [this] { return Seat(1).diceSides[0] ? Seat(1).diceSides[0]->path : std::string(); },
       "Dices/diceModel4/dice/1"},
      {2,
       [this] {
         const auto& s = PinOf(2, 1).pinSprite->sprite;
         return s ? s->path : std::string();
       },
       "Pins/model4/2"},
      {3, [this] { return BoardPicture(); }, "Tables/4"},
      {4,
       [this] {
         // The channels are floats from 0 to 1; scaled by 255 and rounded, they compare exactly as
         // text.
         engine::Color c = GameBackground();
         return std::to_string(std::lround(c.r * 255)) + "," +
                std::to_string(std::lround(c.g * 255)) + "," +
                std::to_string(std::lround(c.b * 255));
       },
       "187,119,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SetUp();
    const int f = c.row - 1;
    // Design 0 is in use by default, so three steps right lead to a design that is owned but not
    // in use.
    store.SetInt(Key(f, 0), 1);
    store.SetInt(Key(f, 3), 1);
    StartMatchWith(&Net(), {1, 2}, {});
    host->RunFrames(2);
    // A video is ready on purpose: ownership must win over the offer, so the tap may not spend it.
    LoadVideo();
    OpenShop(1);
    BrowseRight(c.row, 3);
    // Discards the sounds made so far, so that the list read after the tap holds the purchase
    // sound alone.
    Sounds();
    ASSERT_EQ(TapRow(c.row, "image"), engine::UiResult::Done);
    EXPECT_EQ(EquipmentManager::Active(f), 3);
    EXPECT_EQ(engine::Prefs::GetInt(FamilyOf(f).activeKey->Key()), 3);
    EXPECT_EQ(engine::Prefs::GetInt(FamilyOf(f).posKey->Key()), 3);
    EXPECT_EQ(c.applied(), c.expected);
    EXPECT_EQ(Sounds(), std::vector<int>{AudioManager::SOUND_COINS_PURCHASED});
    EXPECT_EQ(Bought(), 0);
    EXPECT_TRUE(Net().Shows().empty());
    EXPECT_TRUE(AdsManager::rewardVideoReady) << "the video stays for the next unlock";
    EXPECT_EQ(Badge(f), (std::vector<bool>{true, true, false, false, false}));
    TearDown();
  }
}

// The video's reward grants the design its row shows: owned, in use, stored, applied and logged.
TEST_F(ShopTest, AVideoUnlocksTheDesignItsRowShows) {
  // Indexed by family. The events say TABLE and BACKGROUND where the store keys say Lane and Club.
  const char* events[4] = {"DICE_3_BOUGHT", "PIN_3_BOUGHT", "TABLE_3_BOUGHT",
                           "BACKGROUND_3_BOUGHT"};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    SetUp();
    store.SetInt(Key(f, 0), 1);
    LaunchShop();
    // The mode decides whether the key of design 0 survives the unlock, which is checked below.
    GameManager::EQU_MODE = 1;
    LoadVideo();
    OpenShop();
    BrowseRight(f + 1, 3);
    ASSERT_EQ(TapRow(f + 1, "image"), engine::UiResult::Done);
    EXPECT_EQ(Net().Shows().size(), 1u);
    EXPECT_EQ(AdsManager::awardType, f);
    // No row shows an owned design at this point: row f + 1 stands on design 3 and the others on a
    // design 0 that was not seeded. Their areas therefore depend on the video alone and go out
    // once it is shown.
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(Badge(r)[0]) << "row " << r << " waits for a video";
    EXPECT_EQ(EquipmentManager::Active(f), 0) << "nothing before the reward";

    Fire(Callback::Rewarded);
    EXPECT_EQ(rewarded, std::vector<int>{f});
    EXPECT_EQ(Eq().Owned(f)[3], 1);
    EXPECT_EQ(EquipmentManager::Active(f), 3);
    EXPECT_EQ(engine::Prefs::GetInt(Key(f, 3)), 1);
    EXPECT_EQ(engine::Prefs::GetInt(Key(f, 0)), 1) << "mode 1 keeps the earlier design";
    EXPECT_EQ(engine::Prefs::GetInt(FamilyOf(f).activeKey->Key()), 3);
    EXPECT_EQ(engine::Prefs::GetInt(FamilyOf(f).posKey->Key()), 3);
    EXPECT_EQ(Logged(events[f]), 1);
    EXPECT_EQ(Badge(f), (std::vector<bool>{true, true, false, false, false}));

    // Counted just before the close, so the one new request must come from the close itself.
    std::size_t loads = Net().LoadRequests().size();
    Fire(Callback::Closed);
    EXPECT_EQ(Net().LoadRequests().size(), loads + 1);
    EXPECT_FALSE(PlayersManager::FLASH_SPEED_ON);
    LoadVideo();
    // The areas are on for different reasons: the unlocked row has its check mark, the other three
    // have the new offer.
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(Badge(r)[0]) << "row " << r << " is back";
    TearDown();
  }
}

TEST_F(ShopTest, AVideoClosedBeforeItsRewardGrantsNothing) {
  LaunchShop();
  LoadVideo();
  OpenShop();
  BrowseRight(4, 6);
  ASSERT_EQ(TapRow(4, "image"), engine::UiResult::Done);
  Fire(Callback::Closed);
  EXPECT_TRUE(rewarded.empty());
  EXPECT_EQ(Eq().Owned(EquipmentManager::kClub)[6], 0);
  EXPECT_EQ(engine::Prefs::GetInt("Club6"), 0);
  EXPECT_EQ(Bought(), 0);
}

// Mode 0 keeps only the newest unlock of a family in the store; the open panel still shows the
// earlier ones as owned until it opens again.
TEST_F(ShopTest, SingleOwnershipKeepsOnlyTheNewestUnlockInTheStore) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    SetUp();
    store.SetInt("Lane0", 1);
    store.SetInt("Lane5", 1);
    LaunchShop();
    GameManager::EQU_MODE = mode;
    LoadVideo();
    OpenShop();
    BrowseRight(3, 12);
    ASSERT_EQ(TapRow(3, "image"), engine::UiResult::Done);
    Fire(Callback::Rewarded);
    std::vector<int> stored;
    // All 30 lane keys are read, so a mark left on an unexpected design shows as well.
    for (int d = 0; d < 30; ++d) {
      if (engine::Prefs::GetInt(Key(EquipmentManager::kLane, d)) == 1) stored.push_back(d);
    }
    EXPECT_EQ(stored, (mode == 0 ? std::vector<int>{12} : std::vector<int>{0, 5, 12}));
    EXPECT_EQ(engine::Prefs::GetInt("ActiveLane"), 12);
    EXPECT_EQ(engine::Prefs::GetInt("LanePos"), 12);
    EXPECT_EQ(Logged("TABLE_12_BOUGHT"), 1);
    EXPECT_EQ(Eq().Owned(EquipmentManager::kLane)[5], 1) << "the open panel is not reloaded";
    // Reopening reads ownership from the store again. In mode 0 the unlock of lane 12 cleared lane
    // 5 there, so its flag drops from 1 to 0; in mode 1 it stays 1.
    GameManager::instance->uiManager->BackFromEquipment();
    OpenShop();
    EXPECT_EQ(Eq().Owned(EquipmentManager::kLane)[5], mode == 0 ? 0 : 1);
    EXPECT_EQ(EquipmentManager::ShownPos(EquipmentManager::kLane), 12)
        << "the panel reopens on the design in use";
    TearDown();
  }
}

TEST_F(ShopTest, RewardsOfNoShopFamilyGrantNothing) {
  LaunchShop();
  OpenShop();
  // The families are 0 to 3, so these numbers lie outside on both sides. They are triggered
  // without a video, which puts only the handling of the number under test.
  for (int type : {-1, 4, 5}) EventManager::TriggerOnRewarded(type);
  for (int f = 0; f < 4; ++f) {
    for (int owned : Eq().Owned(f)) EXPECT_EQ(owned, 0);
    EXPECT_EQ(EquipmentManager::Active(f), 0);
  }
  EXPECT_EQ(Bought(), 0);
}

// The board and background in use come back with the next launch, before any visit to the shop.
TEST_F(ShopTest, TheDesignsInUseAreShownInTheNextLaunchsMatch) {
  store.SetInt("ActiveLane", 7);
  store.SetInt("ActiveClub", 13);
  StartMatchWith(&Net(), {1, 3}, {3});
  EXPECT_EQ(BoardPicture(), "Tables/8");
  engine::Color c = GameBackground();
  EXPECT_EQ(std::lround(c.r * 255), 51);
  EXPECT_EQ(std::lround(c.g * 255), 51);
  EXPECT_EQ(std::lround(c.b * 255), 51);
  // This picture follows the lane in use, 7, and not club 13; its path counts from 1, hence 8.
  EXPECT_EQ(Eq().activeTableClub->sprite->path, "SmallTables/8s");
}

TEST_F(ShopTest, OnlyTheShownThumbnailsAreLoaded) {
  store.SetInt("LanePos", 2);
  LaunchShop();
  OpenShop();
  EXPECT_TRUE(engine::Resources::IsLoaded("LaneThumbs/3"));
  // Design 2 is file 3. Its neighbours 2 and 4 and the ends 1 and 30 must not be loaded ahead.
  for (int d : {1, 2, 4, 30}) {
    EXPECT_FALSE(engine::Resources::IsLoaded("LaneThumbs/" + std::to_string(d))) << d;
  }
  // Two steps pass file 4 and end on file 5, while the stored position stays 2.
  BrowseRight(3, 2);
  EXPECT_TRUE(engine::Resources::IsLoaded("LaneThumbs/5"));
  GameManager::instance->uiManager->BackFromEquipment();
  OpenShop();
  // The panel reopens on the stored design and lets the ones browsed past go.
  EXPECT_TRUE(engine::Resources::IsLoaded("LaneThumbs/3"));
  EXPECT_FALSE(engine::Resources::IsLoaded("LaneThumbs/4"));
  EXPECT_FALSE(engine::Resources::IsLoaded("LaneThumbs/5"));
}

// A stored position beyond its family (a damaged store) reads as the first design.
TEST_F(ShopTest, AStoredPositionOutOfRangeOpensOnTheFirstDesign) {
  store.SetInt("BallPos", 42);
  LaunchShop();
  LoadVideo();
  OpenShop();
  EXPECT_EQ(EquipmentManager::ballPos, 0);
  EXPECT_EQ(Counter(EquipmentManager::kBall), "1/10");
  // One step leads to design 1, so the bad position was really replaced and not merely displayed
  // as the first.
  ASSERT_EQ(TapRow(1, "right"), engine::UiResult::Done);
  EXPECT_EQ(EquipmentManager::ballPos, 1);
  EXPECT_EQ(Counter(EquipmentManager::kBall), "2/10");
}

}  // namespace
}  // namespace brisquel::testing
