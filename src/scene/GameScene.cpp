#include "scene/GameScene.h"

#include "app/AudioManager.h"
#include "app/DismissDialog.h"
#include "app/GameManager.h"
#include "app/PanelGameUnloader.h"
#include "app/UIManager.h"
#include "board/FlashAnimator.h"
#include "devtools/TakeScreenshot.h"
#include "engine/Audio.h"
#include "localization/Localization.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "services/AdsManager.h"
#include "services/RemoteServicesManager.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

namespace {

engine::GameObject& Panel(engine::GameObject& canvas, const char* name, const char* backTag,
                          bool shown) {
  engine::GameObject& p = canvas.CreateChild(name);
  if (backTag) {
    p.tag = backTag;
    p.AddComponent<DismissDialog>();
  }
  p.SetActive(shown);
  return p;
}

GameManager& BuildApplicationObject(engine::Scene& scene) {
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
  root.AddComponent<TakeScreenshot>();
  return game;
}

void BuildInterface(engine::Scene& scene, GameManager& game) {
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.tag = "UIManager";
  auto& ui = canvas.AddComponent<UIManager>();
  canvas.AddComponent<Localization>();
  ui.gManager = &game;
  ui.equManager = game.equManager;
  ui.panelMain = &Panel(canvas, "panelMain", "PanelMain", true);
  ui.panelPlayers = &Panel(canvas, "panelPlayers", "PanelPlayers", false);
  ui.playButton = &ui.panelPlayers->CreateChild("playButton");
  ui.panelGame = &Panel(canvas, "panelGame", "PanelGame", false);
  auto& unloader = ui.panelGame->AddComponent<PanelGameUnloader>();
  unloader.equManager = game.equManager;
  ui.inGameBackButton = &ui.panelGame->CreateChild("inGameBackButton");
  ui.buttonFlashVideo = &ui.panelGame->CreateChild("buttonFlashVideo");
  ui.buttonFlashVideo->SetActive(false);
  ui.panelLeave = &Panel(canvas, "panelLeave", "PanelLeave", false);
  ui.panelConfirmQuit = &Panel(canvas, "panelConfirmQuit", "PanelQuit", false);
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
  // The central object is created first, so its creation step runs before every other hook.
  GameManager& game = BuildApplicationObject(scene);
  BuildInterface(scene, game);
}

}  // namespace brisquel
