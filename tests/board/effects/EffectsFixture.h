#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/ProcessState.h"
#include "board/effects/DiceGlowHelper.h"
#include "cli/App.h"
#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessHost.h"
#include "services/AdsManager.h"

namespace brisquel::effectstest {

/// One frame of the headless clock.
constexpr double kFrame = engine::headless::HeadlessHost::kFrameSeconds;

/// A fresh process's state and the built assets, before the scene exists.
struct FreshProcess {
  FreshProcess() {
    ResetProcessState();
    DiceGlowHelper::ResetStatics();
    engine::Resources::SetRoots({App::AssetRoot()});
    engine::Audio::ClearRecords();
  }
  ~FreshProcess() {
    ResetProcessState();
    DiceGlowHelper::ResetStatics();
  }
};

/// A small scene on the headless clock, built like a scene file: objects are made and wired while
/// it loads, and their hooks run at Open(). The central application object is there with its
/// audio and ads components, which wake up nowhere: only their fields are used.
struct EffectsTest : ::testing::Test {
  EffectsTest() {
    scene.BeginLoad();
    engine::GameObject& central = scene.CreateObject("GameManager");
    central.SetActive(false);
    game = &central.AddComponent<GameManager>();
    game->audioManager = &central.AddComponent<AudioManager>();
    game->adsManager = &central.AddComponent<AdsManager>();
    game->audioManager->sfxAudio =
        &scene.CreateObject("sfxAudio").AddComponent<engine::AudioSource>();
    game->audioManager->LoadClips();
    GameManager::instance = game;
    GameManager::soundOn = 0;
  }

  void Open() {
    scene.EndLoad();
    host.RunFrames(1);
  }

  engine::GameObject& Object(const std::string& name, engine::GameObject* parent = nullptr,
                             bool active = true) {
    engine::GameObject& o = scene.CreateObject(name, parent);
    o.SetActive(active);
    return o;
  }

  /// The sound ids played since the last check, in order.
  static std::vector<int> TakeSounds() {
    std::vector<int> ids;
    for (auto& r : engine::Audio::Records()) ids.push_back(AudioManager::SoundIdOfClip(r.clip));
    engine::Audio::ClearRecords();
    return ids;
  }

  FreshProcess fresh;
  engine::Scene scene;
  engine::headless::HeadlessHost host{scene};
  GameManager* game = nullptr;
};

}  // namespace brisquel::effectstest
