#pragma once

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "services/Clipboard.h"
#include "services/GameServicesManager.h"
#include "services/HeadlessRemoteConfig.h"
#include "services/LocalLeaderboard.h"
#include "services/PushSource.h"
#include "services/ServicesFixture.h"
#include "services/ShareAndRate.h"

namespace brisquel::testing {

/// The game scene with every service handed over as the run harness does: remote configuration,
/// push messages, the leaderboard provider and the clipboard.
class GameServicesFixture : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    engine::Application::openedUrls.clear();
  }
  void TearDown() override {
    EndRun();
    engine::Application::openedUrls.clear();
    ServicesFixture::TearDown();
  }

  /// A new launch: builds the scene, hands the services over and runs until they are up.
  void LaunchGame() {
    EndRun();
    scene = std::make_unique<engine::Scene>();
    host = std::make_unique<engine::headless::HeadlessHost>(*scene);
    scene->BeginLoad();
    BuildGameScene(*scene);
    Manager().Use({remote.get(), nullptr, RemoteServicesManager::kDefaultPrivacyPolicyURL, push});
    board->SignOut();
    Games().Use(board.get());
    Share().clipboard = &clipboard;
    scene->EndLoad();
    host->RunFrames(1);
    ASSERT_TRUE(host->RunUntil([this] { return Manager().StartUpDone(); }, 5.0));
  }

  GameServicesManager& Games() {
    return *scene->Find("GameServices")->GetComponent<GameServicesManager>();
  }
  ShareAndRate& Share() { return *scene->Find("GameServices")->GetComponent<ShareAndRate>(); }
  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* o = scene->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool Shown(const std::string& path) {
    engine::GameObject* o = scene->Find(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    auto* text = Object(path).GetComponent<engine::Text>();
    return text ? text->text : "";
  }
  /// A person's tap on the named control, which must take it.
  void Press(const std::string& path) {
    ASSERT_EQ(Tap(&Object(path)), engine::UiResult::Done) << path;
  }
  /// The statistics button of the main menu; the sign-in answer comes in the next frame.
  void PressLeaderboard() {
    Press("panelMain/mainButtonsHolder/Stats");
    host->RunFrames(1);
  }
  long Events(const std::string& name) const {
    auto all = RemoteServicesManager::LoggedEvents();
    return std::count(all.begin(), all.end(), name);
  }

  std::unique_ptr<HeadlessRemoteConfig> remote = std::make_unique<HeadlessRemoteConfig>();
  std::unique_ptr<LocalLeaderboard> board =
      std::make_unique<LocalLeaderboard>(LocalLeaderboard::Settings{}, nullptr);
  PushSource* push = nullptr;
  MemoryClipboard clipboard;
};

}  // namespace brisquel::testing
