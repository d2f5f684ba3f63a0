#include "scene/GameScene.h"

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "board/FlashAnimator.h"
#include "engine/Audio.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "services/AdsManager.h"
#include "services/RemoteServicesManager.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

namespace {

engine::GameObject& Panel(engine::GameObject& canvas, const char* name, bool shown) {
  engine::GameObject& p = canvas.CreateChild(name);
  p.SetActive(shown);
  return p;
}

void BuildInterface(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.tag = "UIManager";
  auto& ui = canvas.AddComponent<UIManager>();
  ui.panelMain = &Panel(canvas, "panelMain", true);
  ui.panelPlayers = &Panel(canvas, "panelPlayers", false);
  ui.playButton = &ui.panelPlayers->CreateChild("playButton");
  ui.panelGame = &Panel(canvas, "panelGame", false);
  ui.inGameBackButton = &ui.panelGame->CreateChild("inGameBackButton");
  ui.buttonFlashVideo = &ui.panelGame->CreateChild("buttonFlashVideo");
  ui.buttonFlashVideo->SetActive(false);
  ui.panelLeave = &Panel(canvas, "panelLeave", false);
}

void BuildApplicationObject(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("GameManager");
  root.tag = "GameManager";
  auto& game = root.AddComponent<GameManager>();
  auto& audio = root.AddComponent<AudioManager>();
  root.AddComponent<RemoteServicesManager>();
  auto& equipment = root.AddComponent<EquipmentManager>();
  auto& players = root.AddComponent<PlayersManager>();
  root.AddComponent<WinnerManager>();
  root.AddComponent<FlashAnimator>();
  game.equManager = &equipment;
  equipment.pManager = &players;

  engine::GameObject& music = root.CreateChild("backgroundMusic");
  audio.backgroundMusic = &music.AddComponent<engine::AudioSource>();
  audio.backgroundMusic->clip = engine::Resources::LoadAudio(AudioManager::kMusicPath);
  audio.backgroundMusic->loop = true;
  engine::GameObject& sfx = root.CreateChild("sfxAudio");
  audio.sfxAudio = &sfx.AddComponent<engine::AudioSource>();
  audio.LoadClips();

  root.CreateChild("AdsManager").AddComponent<AdsManager>();
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
  // The interface comes first so the central object finds it by its tag when it is created.
  BuildInterface(scene);
  BuildApplicationObject(scene);
}

}  // namespace brisquel
