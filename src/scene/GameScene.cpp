/*
 * Assembles the scene in two passes: a root object carrying the app-wide managers and audio
 * sources, then a canvas carrying the screens. The passes are joined by plain pointers: the second
 * receives the GameManager and reaches the other managers through its object. Order matters in
 * both, because the panel builders read pointers that earlier steps have stored and skip some of
 * their wiring when one is null.
 */
#include "scene/GameScene.h"

#include "app/AudioManager.h"
#include "app/CoinCountUp.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "board/effects/FlashAnimator.h"
#include "devtools/TakeScreenshot.h"
#include "engine/Audio.h"
#include "engine/ui/Canvas.h"
#include "localization/Localization.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "scene/Panels.h"
#include "scene/SafeAreaSetup.h"
#include "services/AdsManager.h"
#include "services/RemoteServicesManager.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

namespace {

GameManager& BuildApplicationObject(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("GameManager");
  root.tag = "GameManager";
  auto& game = root.AddComponent<GameManager>();
  auto& audio = root.AddComponent<AudioManager>();
  root.AddComponent<RemoteServicesManager>();
  auto& equipment = root.AddComponent<EquipmentManager>();
  auto& players = root.AddComponent<PlayersManager>();
  root.AddComponent<WinnerManager>();
  // CoinCountUp and FlashAnimator have to sit on this same object: the game panel's builders look
  // them up there with GetComponent.
  root.AddComponent<CoinCountUp>();
  root.AddComponent<FlashAnimator>();
  // Set before the interface is built, since UIManager and the game panel both take the equipment
  // manager from here.
  game.equManager = &equipment;
  equipment.pManager = &players;

  engine::GameObject& music = root.CreateChild("backgroundMusic");
  audio.backgroundMusic = &music.AddComponent<engine::AudioSource>();
  audio.backgroundMusic->clip = engine::Resources::LoadAudio(AudioManager::kMusicPath);
  audio.backgroundMusic->loop = true;
  engine::GameObject& sfx = root.CreateChild("sfxAudio");
  audio.sfxAudio = &sfx.AddComponent<engine::AudioSource>();
  // One source serves both the audio manager and the players.
  players.sfxAudio = audio.sfxAudio;
  audio.LoadClips();

  root.CreateChild("AdsManager").AddComponent<AdsManager>();
  root.AddComponent<TakeScreenshot>();
  return game;
}

void BuildInterface(engine::Scene& scene, GameManager& game) {
  engine::GameObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.tag = "UIManager";
  canvasObject.AddComponent<engine::Canvas>();
  auto& ui = canvasObject.AddComponent<UIManager>();
  canvasObject.AddComponent<Localization>();
  ui.gManager = &game;
  // Needed before the builders run: the shop panel adds its rows only if this is set, and the
  // notification panel finds its remote services through gManager.
  ui.equManager = game.equManager;
  engine::GameObject& app = game.gameObject();
  auto& players = *app.GetComponent<PlayersManager>();
  auto& winners = *app.GetComponent<WinnerManager>();

  // The menu goes first because it sets ui.panelMain, which the leaderboard and notification
  // builders copy. Built later, they would keep a null pointer.
  BuildMainMenu(canvasObject, ui);
  BuildPlayersPanel(canvasObject, ui, players);
  BuildGamePanel(canvasObject, ui, game, players, winners);
  BuildQuestions(canvasObject, ui);
  BuildStatsPanel(canvasObject, ui);
  BuildLeaderboardPanel(canvasObject, ui);
  BuildRulesPanel(canvasObject, ui);
  BuildAvatarsPanel(canvasObject, ui, players);
  BuildEquipmentPanel(canvasObject, ui);
  BuildFlagsPanel(canvasObject, ui);
  BuildOptionsPanel(canvasObject, ui);
  // Over every screen of the game.
  BuildRatePanel(canvasObject, ui, game);
  BuildNotificationPanel(canvasObject, ui);
  BuildDeveloperAids(canvasObject, game);
  BuildVideoPanel(canvasObject, game);
  SetUpSafeArea(canvasObject, ui);
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
  // The central object is created first, so its creation step runs before every other hook.
  GameManager& game = BuildApplicationObject(scene);
  BuildInterface(scene, game);
}

}  // namespace brisquel
