/*
 * Gathers the state of the game, from static fields and from live components, into one JSON
 * object. Snapshot fills the general keys itself, builds the panels, seats and winner with the
 * helpers above it, and calls sibling functions for the other areas. Some of those return a value
 * to store under a key, others take the object by reference and add their own keys. Missing
 * managers are replaced by defaults such as false, 0 or an empty string, so a snapshot can be
 * taken before the game instance exists.
 */
#include "scene/Snapshot.h"

#include <string>
#include <utility>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "board/TableRotate.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "localization/PanelFlagsUnloader.h"
#include "rules/DiceReport.h"
#include "rules/LocalStats.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "scene/AvatarsPanel.h"
#include "scene/LeaderboardPanel.h"
#include "scene/OptionsPanel.h"
#include "scene/ShopPanel.h"
#include "scene/VideoPanel.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

namespace {

// Takes the parents into account: an object that is switched on under a hidden parent does not
// count.
bool Shown(const engine::GameObject* o) {
  return o && o->activeInHierarchy();
}
// Looks at the object's own switch alone, so a mark can be reported as on while the panel around
// it is hidden.
bool Self(const engine::GameObject* o) {
  return o && o->activeSelf();
}

// Gives the names of the visible panels, in the order of the table below. Several can be listed at
// once, and with no UI manager the array is empty.
nlohmann::json Panels(const UIManager* ui) {
  nlohmann::json shown = nlohmann::json::array();
  if (!ui) return shown;
  const std::pair<const char*, engine::GameObject*> panels[] = {
      {"panelMain", ui->panelMain},
      {"panelPlayers", ui->panelPlayers},
      {"panelGame", ui->panelGame},
      {"panelLeave", ui->panelLeave},
      {"panelConfirmQuit", ui->panelConfirmQuit},
      {"panelOptions", ui->panelOptions},
      {"panelInfo", ui->panelInfo},
      {"panelFlags", ui->panelFlags},
      {"panelEquipment", ui->panelEquipment},
      {"panelAvatars", ui->panelAvatars},
      {"panelLocalStats", ui->panelLocalStats},
      {"panelRateStart", ui->panelRateStart},
  };
  for (const auto& [name, panel] : panels) {
    if (Shown(panel)) shown.push_back(name);
  }
  return shown;
}

// Turns one pin into flags and positions. "moving" joins two fields, so it is true during an
// ordinary move and also while goStart is set; goHome is reported apart.
nlohmann::json PinState(const Pin& p) {
  return {{"pos", p.pinPos},
          {"yard", p.pinAtYard},
          {"start", p.pinAtStart},
          {"finish", p.pinAtFinish},
          {"parked", p.pinFinalPos},
          {"selectable", p.pinSelectable},
          {"touchable", p.Touchable()},
          {"moving", p.move || p.goStart},
          {"goHome", p.goHome},
          {"selector", Self(p.selector)},
          {"blocked", p.pinHaveObsticale}};
}

// Reads the number back from the badge's text, as the player sees it. A hidden badge, a missing
// text and a text that isn't a number all give 0.
int Badge(const engine::GameObject* badge, const engine::Text* text) {
  if (!Self(badge) || !text) return 0;
  try {
    // stoi throws both for text without leading digits and for a number too large for int; the
    // catch covers the two. Text after the digits is ignored, so "2nd" gives 2.
    return std::stoi(text->text);
  } catch (const std::exception&) {
    return 0;
  }
}

// Describes one player with the pins nested inside. The winner manager may be null; the badge then
// reads as 0.
nlohmann::json SeatState(const Player& p, const WinnerManager* winners) {
  nlohmann::json pins = nlohmann::json::array();
  for (const Pin* pin : p.pins) {
    // Null slots are skipped, so with a gap the position in the JSON array is not the index in the
    // player's pins.
    if (pin) pins.push_back(PinState(*pin));
  }
  const engine::Text* badgeText = nullptr;
  // Ids count from 1 and the badge texts from 0, so id 4 reads entry 3. The range test must come
  // before the subtraction: id 0 would otherwise wrap to a huge unsigned index.
  if (winners && p.playerId >= 1 && p.playerId <= 4) {
    badgeText = winners->BadgeTexts()[static_cast<std::size_t>(p.playerId - 1)];
  }
  return {{"id", p.playerId},
          {"name", p.playerName ? p.playerName->text : ""},
          {"active", p.gameObject().activeSelf()},
          {"cpu", p.isCPu},
          {"home", p.HOME_PLAYER},
          {"finished", p.PLAYER_FINISHED},
          {"place", p.PLACE},
          {"ready", p.ready},
          {"diceShown", p.DiceShown()},
          {"diceInteractable", p.dice && p.dice->interactable},
          {"glow", Self(p.diceGlow)},
          {"finalSide", p.finalSide},
          {"throwRepeat", p.DICE_THROW_REPEAT},
          {"sixRepeat", p.DICE_SIX_REPEAT},
          {"moveCount", p.PLAYER_MOVE_COUNT},
          {"sixRolls", p.SIX_ROLLS_COUNT},
          {"badge", Badge(p.win, badgeText)},
          {"pins", pins}};
}

// The first return has the same four keys as the last, so the shape doesn't depend on the manager
// being there.
nlohmann::json Winner(const WinnerManager* w) {
  if (!w) return {{"shown", false}, {"name", ""}, {"crown", false}, {"trophy", false}};
  std::string name;
  // The crown's name wins when the crown is on. Otherwise the trophy's name is taken even if the
  // trophy itself is off, so "name" can hold text while "shown" is false.
  if (Self(w->imageCrown) && w->winnerNameCrown)
    name = w->winnerNameCrown->text;
  else if (w->winnerNameTrophy)
    name = w->winnerNameTrophy->text;
  return {{"shown", Shown(w->winner)},
          {"name", name},
          {"crown", Self(w->imageCrown)},
          {"trophy", Self(w->imageTrophy)}};
}

}  // namespace

nlohmann::json Snapshot(const engine::Scene& scene) {
  nlohmann::json j;
  j["t"] = engine::Time::unscaledTime;
  j["timeScale"] = engine::Time::timeScale;
  j["soundOn"] = GameManager::soundOn;
  j["coins"] = GameManager::coins;
  j["gameMode"] = GameManager::GAME_MODE;
  // The instance can be null, hence the test in front of each use below; the static fields need
  // none.
  GameManager* gm = GameManager::instance;
  j["firstRun"] = gm ? gm->firstRun : 0;
  engine::AudioSource* music = gm && gm->audioManager ? gm->audioManager->backgroundMusic : nullptr;
  j["musicPlaying"] = music ? music->isPlaying() : false;
  j["musicActive"] = music ? music->gameObject().activeInHierarchy() : false;
  j["musicTime"] = music ? music->time() : 0.0f;
  j["musicVolume"] = AudioManager::MUSIC_VOLUME;
  j["sfxVolume"] = AudioManager::SFX_VOLUME;
  j["language"] = Localization::selectedLanguage;
  LocalizationSnapshot(j);
  j["gamePaused"] = GameManager::gamePaused;
  j["stats"] = {{"SIX", LocalStats::SIX},
                {"EAT", LocalStats::EAT},
                {"EATEN", LocalStats::EATEN},
                {"WIN", LocalStats::WIN},
                {"LOSE", LocalStats::LOSE}};

  j["panels"] = Panels(gm ? gm->uiManager : nullptr);
  j["activePlayer"] = PlayersManager::ACTIVE_PLAYER;
  j["activePlayers"] = PlayersManager::activePlayers;
  j["firstDiceTouched"] = PlayersManager::firstDiceTouched;
  j["flashSpeedOn"] = PlayersManager::FLASH_SPEED_ON;
  j["tableStep"] = TableRotate::step;
  j["youActive"] = WinnerManager::youActive;
  // The winner manager is looked up as a component on the game manager's own object, not through a
  // field.
  const WinnerManager* winners = gm ? gm->gameObject().GetComponent<WinnerManager>() : nullptr;
  j["winner"] = Winner(winners);
  nlohmann::json seats = nlohmann::json::array();
  const UIManager* ui = gm ? gm->uiManager : nullptr;
  for (const Player* p : PlayersManager::allPlayers) {
    // Empty seats are left out, so readers should find a player by "id" and not by the position in
    // "seats".
    if (!p) continue;
    nlohmann::json seat = SeatState(*p, winners);
    // Merges the avatar keys into the seat. The call takes a seat index from 0, so player 1 asks
    // for 0. On a key present in both, update keeps the avatar's value.
    seat.update(AvatarsSeatSnapshot(ui, p->playerId - 1));
    seats.push_back(std::move(seat));
  }
  j["seats"] = seats;
  j["avatars"] = AvatarsSnapshot(ui);
  j["options"] = OptionsSnapshot(ui);
  j["musicSourceVolume"] = MusicSourceVolume(gm);
  j["dice"] = DiceSnapshot();
  j["ads"] = AdsSnapshot(scene);
  // The loader sits on the flags panel, so the count is 0 when that panel or its component is
  // missing.
  const PanelFlagsUnloader* flags =
      ui && ui->panelFlags ? ui->panelFlags->GetComponent<PanelFlagsUnloader>() : nullptr;
  j["flagsLoaded"] = flags ? flags->FlagsLoaded() : 0;
  j["remote"] = {{"AIControl", Player::AI_CONTROL},
                 {"HomePlayerBoost", Player::HOME_PLAYER_BOOST},
                 {"Dice1Blocked", Player::DICE_ONE_BLOCKED},
                 {"EquipmentMode", GameManager::EQU_MODE},
                 {"privacyUrl", RemoteServicesManager::PrivacyPolicyURL},
                 {"privacyButton", RemoteServicesManager::ShowPrivacyPolicyButton}};
  const RemoteServicesManager* push = gm ? gm->remoteServicesManager : nullptr;
  j["notification"] = {{"ready", push && push->NOTIFICATION_READY},
                       {"shown", push && push->NotificationShown()},
                       {"title", push ? push->TitleText() : ""},
                       {"message", push ? push->MessageText() : ""},
                       {"link", push ? push->httpLink : ""}};
  // These three write straight into the object; a key they share with the lines above would
  // replace the earlier value.
  ServicesSnapshot(scene, j);
  ShopSnapshot(j);
  ResumeSnapshot(scene, j);
  return j;
}

}  // namespace brisquel
