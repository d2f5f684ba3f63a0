// Remote configuration at start: the key table's mappings, values taking effect at the next
// start, and the paths where the fetch or the dependency check fails.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/MainThread.h"
#include "rules/Player.h"
#include "services/HeadlessRemoteConfig.h"
#include "services/ServicesFixture.h"

namespace brisquel {
namespace {

// Checks how served texts become the game's static settings, and when. A start applies what
// earlier runs fetched and fetches again for the next one, so most tests launch twice on the same
// headless platform, which carries the fetched values across. Three sources of a value are told
// apart: what was served, the defaults registered with the platform, and the initial values that
// stand when the platform cannot be used. A platform has to outlive the runs that use it, so loops
// end the run before making a new one.
class RemoteConfigTest : public testing::ServicesFixture {
 protected:
  RemoteServicesManager::Services Services() { return {platform.get(), nullptr, kBuiltIn}; }
  /// One start that fetches what is served, and the next start that reads it.
  void TwoStarts() {
    LaunchWith(Services());
    RelaunchWith(Services());
  }

  static constexpr const char* kBuiltIn = "https://maker.example/Privacy_Policy.pdf";
  std::unique_ptr<HeadlessRemoteConfig> platform = std::make_unique<HeadlessRemoteConfig>();
};

TEST_F(RemoteConfigTest, EachServedTextMapsToItsDestination) {
  // Used as an index into the values array below, so both have to keep the same order.
  enum Field { AI, BOOST, DICE1, EQU };
  struct Case {
    const char* key;
    std::optional<std::string> served;
    Field field;
    int expected;
  };
  // For AIControl, 1 becomes 2 while other whole numbers pass unchanged, and text that is no int
  // gives 3. Spaces around the number and a single plus sign are accepted; 99999999999 does not
  // fit an int and counts as unreadable. The other three keys cap at 1, so 5 becomes 1, but let
  // negative numbers through. EquipmentMode alone tells unreadable text, which gives 0, from a key
  // not served at all.
  const Case cases[] = {
      {"AIControl", "1", AI, 2},
      {"AIControl", "0", AI, 0},
      {"AIControl", "-1", AI, -1},
      {"AIControl", "2", AI, 2},
      {"AIControl", "7", AI, 7},
      {"AIControl", " 1 ", AI, 2},
      {"AIControl", "+4", AI, 4},
      {"AIControl", "abc", AI, 3},
      {"AIControl", "1a", AI, 3},
      {"AIControl", "1.5", AI, 3},
      {"AIControl", "", AI, 3},
      {"AIControl", "+-1", AI, 3},
      {"AIControl", "99999999999", AI, 3},
      {"AIControl", std::nullopt, AI, 3},
      {"HomePlayerBoost", "5", BOOST, 1},
      {"HomePlayerBoost", "1", BOOST, 1},
      {"HomePlayerBoost", "0", BOOST, 0},
      {"HomePlayerBoost", "-4", BOOST, -4},
      {"HomePlayerBoost", "x", BOOST, 0},
      {"HomePlayerBoost", std::nullopt, BOOST, 0},
      {"Dice1Blocked", "2", DICE1, 1},
      {"Dice1Blocked", "-1", DICE1, -1},
      {"Dice1Blocked", "yes", DICE1, 0},
      {"Dice1Blocked", std::nullopt, DICE1, 0},
      {"EquipmentMode", "5", EQU, 1},
      {"EquipmentMode", "0", EQU, 0},
      {"EquipmentMode", "-2", EQU, -2},
      {"EquipmentMode", "", EQU, 0},
      {"EquipmentMode", "abc", EQU, 0},
      // Not defined by the server: the registered default 1.
      {"EquipmentMode", std::nullopt, EQU, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " served " + (c.served ? "\"" + *c.served + "\"" : "none"));
    // A new platform for each case, because values fetched for the case before would otherwise
    // still be active.
    platform = std::make_unique<HeadlessRemoteConfig>();
    // A key without a value is not served at all, which differs from serving an empty text.
    if (c.served) platform->SetServedValue(c.key, *c.served);
    TwoStarts();
    const int values[] = {Player::AI_CONTROL, Player::HOME_PLAYER_BOOST, Player::DICE_ONE_BLOCKED,
                          GameManager::EQU_MODE};
    EXPECT_EQ(values[c.field], c.expected);
    EXPECT_EQ(FetchErrors(), 0);
    EndRun();
  }
}

TEST_F(RemoteConfigTest, PrivacyPolicyKeysAreTakenAsTheyCome) {
  struct Case {
    std::optional<std::string> url, button;
    std::string expectedUrl;
    bool expectedButton;
  };
  // The switch reads "1" and "TRUE" as true, and a word it does not know as false. Without a
  // served address, the one handed over at launch stays.
  const Case cases[] = {
      {std::nullopt, std::nullopt, kBuiltIn, false},
      {"https://elsewhere.example/pp.pdf", "true", "https://elsewhere.example/pp.pdf", true},
      {std::nullopt, "1", kBuiltIn, true},
      {std::nullopt, "TRUE", kBuiltIn, true},
      {std::nullopt, "false", kBuiltIn, false},
      {std::nullopt, "maybe", kBuiltIn, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedUrl + " " + c.button.value_or("none"));
    platform = std::make_unique<HeadlessRemoteConfig>();
    if (c.url) platform->SetServedValue("privacy_policy_url", *c.url);
    if (c.button) platform->SetServedValue("show_privacy_policy_button", *c.button);
    TwoStarts();
    EXPECT_EQ(RemoteServicesManager::PrivacyPolicyURL, c.expectedUrl);
    EXPECT_EQ(RemoteServicesManager::ShowPrivacyPolicyButton, c.expectedButton);
    EndRun();
  }
}

TEST_F(RemoteConfigTest, AParseFailureAffectsOnlyItsOwnKey) {
  // Unreadable and readable texts alternate, so a failure that stopped the processing would leave
  // a later key at the wrong value.
  platform->SetServedValue("AIControl", "strong");
  platform->SetServedValue("HomePlayerBoost", "1");
  platform->SetServedValue("Dice1Blocked", "on");
  platform->SetServedValue("EquipmentMode", "0");
  TwoStarts();
  EXPECT_EQ(Player::AI_CONTROL, 3);
  EXPECT_EQ(Player::HOME_PLAYER_BOOST, 1);
  EXPECT_EQ(Player::DICE_ONE_BLOCKED, 0);
  EXPECT_EQ(GameManager::EQU_MODE, 0);
}

TEST_F(RemoteConfigTest, ValuesFetchedInOneRunTakeEffectAtTheNext) {
  platform->SetServedValue("AIControl", "0");
  LaunchWith(Services());
  EXPECT_EQ(Player::AI_CONTROL, 3) << "the fetch of this start is not active yet";
  EXPECT_EQ(GameManager::EQU_MODE, 1) << "the registered default";
  EXPECT_EQ(platform->LastCacheExpiration(), std::chrono::microseconds(8640));

  // Changed only after the first start has fetched, so the second start still applies 0 while its
  // own fetch picks up 5 for the third.
  platform->SetServedValue("AIControl", "5");
  RelaunchWith(Services());
  EXPECT_EQ(Player::AI_CONTROL, 0) << "what the first start fetched";

  // The activation of the second start's fetch runs through the main-thread queue this time.
  engine::MainThread::Drain();
  RelaunchWith(Services());
  EXPECT_EQ(Player::AI_CONTROL, 5);
  // One fetch for each of the three starts.
  EXPECT_EQ(platform->Fetches(), 3);
  EXPECT_EQ(FetchErrors(), 0);
}

TEST_F(RemoteConfigTest, AFailedFetchLogsOneErrorKeepsEarlierValuesAndTheGameGoesOn) {
  platform->SetServedValue("AIControl", "0");
  platform->SetServedValue("EquipmentMode", "0");
  TwoStarts();
  ASSERT_EQ(Player::AI_CONTROL, 0);

  platform->SetFetchFails(true);
  // Served but never fetched, so a 9 showing up later would mean that a failed fetch had changed
  // something.
  platform->SetServedValue("AIControl", "9");
  RelaunchWith(Services());
  // The second failing start shows that the earlier values survive more than one failure.
  RelaunchWith(Services());
  EXPECT_EQ(FetchErrors(), 2) << "one line for each failed fetch";
  EXPECT_EQ(Player::AI_CONTROL, 0) << "the values active from earlier runs";
  EXPECT_EQ(GameManager::EQU_MODE, 0);
  // A failed fetch does not make the services unavailable; only a failed check or a missing
  // platform does.
  EXPECT_EQ(Manager().GetState(), RemoteServicesManager::State::Ready);
  ExpectTheGameGoesOn();
}

TEST_F(RemoteConfigTest, AFailedFetchOnTheFirstStartAppliesTheDefaults) {
  platform->SetFetchFails(true);
  LaunchWith(Services());
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Error in fetching Remote Config"});
  EXPECT_EQ(Player::AI_CONTROL, 3);
  // The registered default 1 applies even though nothing was ever fetched. After a failed
  // dependency check the same setting stays at 0.
  EXPECT_EQ(GameManager::EQU_MODE, 1);
  EXPECT_EQ(RemoteServicesManager::PrivacyPolicyURL, kBuiltIn);
}

TEST_F(RemoteConfigTest, AFailedDependencyCheckFetchesNothingAndKeepsTheInitialValues) {
  platform->SetServedValue("AIControl", "0");
  platform->SetServedValue("EquipmentMode", "1");
  platform->SetServedValue("show_privacy_policy_button", "true");
  platform->SetDependencyCheckFails(true);
  TwoStarts();
  // Each start checks again, so one failure is not remembered for the next start.
  EXPECT_EQ(platform->DependencyChecks(), 2);
  EXPECT_EQ(platform->Fetches(), 0);
  EXPECT_EQ(Manager().GetState(), RemoteServicesManager::State::Unavailable);
  EXPECT_FALSE(Manager().dependencyStatus);
  EXPECT_EQ(Player::AI_CONTROL, 3);
  // 0 is the initial value. The registered default and the served value are both 1, so this shows
  // that neither was applied.
  EXPECT_EQ(GameManager::EQU_MODE, 0);
  EXPECT_FALSE(RemoteServicesManager::ShowPrivacyPolicyButton);
  EXPECT_EQ(RemoteServicesManager::PrivacyPolicyURL, kBuiltIn);
  EXPECT_TRUE(ErrorLines().empty()) << "a missing platform is silent";
  ExpectTheGameGoesOn();

  // Once the platform is back, its values follow the usual way.
  platform->SetDependencyCheckFails(false);
  // Two starts again: the first one fetches, and only the second applies the result.
  TwoStarts();
  EXPECT_EQ(Player::AI_CONTROL, 0);
  EXPECT_EQ(GameManager::EQU_MODE, 1);
  EXPECT_TRUE(RemoteServicesManager::ShowPrivacyPolicyButton);
}

TEST_F(RemoteConfigTest, WithoutAPlatformTheStartUpEndsAtOnceWithTheInitialValues) {
  // No address is handed over either, so the manager's own default is expected below instead of
  // the one this fixture passes.
  LaunchWith({});
  EXPECT_EQ(Manager().GetState(), RemoteServicesManager::State::Unavailable);
  EXPECT_EQ(Player::AI_CONTROL, 3);
  EXPECT_EQ(GameManager::EQU_MODE, 0);
  EXPECT_EQ(RemoteServicesManager::PrivacyPolicyURL,
            RemoteServicesManager::kDefaultPrivacyPolicyURL);
}

TEST_F(RemoteConfigTest, AnswersForAGoneSceneAreDropped) {
  platform->SetServedValue("AIControl", "0");
  LaunchWith(Services());
  // This complete run accounts for the single fetch counted at the end.
  EndRun();
  // A start whose check is still under way when the app ends.
  StartLaunch(Services());
  // The answer of the dependency check is waiting in the main-thread queue, where it outlasts the
  // scene that asked for it.
  ASSERT_EQ(engine::MainThread::Pending(), 1u);
  host.reset();
  scene.reset();
  // The queued answer is still taken out and run, but with its scene gone it must not go on to a
  // fetch.
  EXPECT_EQ(engine::MainThread::Drain(), 1u);
  EXPECT_EQ(platform->Fetches(), 1) << "the gone start asked for nothing";
}

}  // namespace
}  // namespace brisquel
