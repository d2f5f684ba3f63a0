#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/ProcessState.h"
#include "engine/Log.h"
#include "rules/MatchFixture.h"
#include "services/RemoteServicesManager.h"
#include "settings/Settings.h"

namespace brisquel::testing {

/// The real game scene with the app services handed to RemoteServicesManager before it starts,
/// as the run harness hands them; a relaunch is a new start of the same installation.
class ServicesFixture : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    // Two persons on seats 1 and 3, so that a match can be started by hand.
    store.SetInt("PlayerOneIsOn", 1);
    store.SetInt("PlayerThreeIsOn", 1);
    store.SetInt(settings::kSeatAvatar.Key(1), 1);
    store.SetInt(settings::kSeatAvatar.Key(3), 3);
  }

  /// Builds the scene, hands over `services` and runs until the start-up is done; when the fetch
  /// goes out, `whileFetching` runs first (to wait for a transfer on another thread).
  void LaunchWith(const RemoteServicesManager::Services& services,
                  const std::function<void()>& whileFetching = {}) {
    StartLaunch(services);
    using State = RemoteServicesManager::State;
    ASSERT_TRUE(host->RunUntil([this] { return Manager().GetState() != State::Checking; }, 5.0));
    if (whileFetching && Manager().GetState() == State::Fetching) whileFetching();
    ASSERT_TRUE(host->RunUntil([this] { return Manager().StartUpDone(); }, 5.0))
        << "the services' start-up did not finish";
  }
  /// Builds the scene, hands over `services` and runs the first frame only.
  void StartLaunch(const RemoteServicesManager::Services& services) {
    scene = std::make_unique<engine::Scene>();
    host = std::make_unique<engine::headless::HeadlessHost>(*scene);
    scene->BeginLoad();
    BuildGameScene(*scene);
    Manager().Use(services);
    scene->EndLoad();
    host->RunFrames(1);
  }
  /// Ends the run as the platform does and starts again on the same data.
  void RelaunchWith(const RemoteServicesManager::Services& services,
                    const std::function<void()>& whileFetching = {}) {
    EndRun();
    LaunchWith(services, whileFetching);
  }
  void EndRun() {
    host.reset();
    scene.reset();
    ResetProcessState();
  }

  RemoteServicesManager& Manager() {
    return *scene->Find("GameManager")->GetComponent<RemoteServicesManager>();
  }

  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> out;
    for (const auto& line : log.All()) {
      if (line.level == engine::Log::Level::Error) out.push_back(line.text);
    }
    return out;
  }
  long FetchErrors() const {
    auto lines = ErrorLines();
    return std::count(lines.begin(), lines.end(), RemoteServicesManager::kFetchError);
  }

  /// A match of two persons starts and its first throw goes through.
  void ExpectTheGameGoesOn() {
    ASSERT_TRUE(GameManager::instance);
    GameManager::instance->uiManager->Play();
    Players().SetPlayers();
    host->RunFrames(1);
    Dice({3});
    EXPECT_EQ(TapDie(1), engine::UiResult::Done) << "the first die cannot be thrown";
    Settle(30);
  }
};

}  // namespace brisquel::testing
