/*
 * Puts the program's process-wide state back to its starting point in one call, going through the
 * engine's clock, resources and main-thread queue, then the statics of the game's classes, then
 * input and the quit flag. A class that gains static state needs its reset reached from here, or
 * its values carry over into whatever runs next in the same process.
 */
#include "app/ProcessState.h"

#include "app/AudioManager.h"
#include "app/EventManager.h"
#include "app/GameManager.h"
#include "app/PanelOptions.h"
#include "app/UIManager.h"
#include "board/AvatarController.h"
#include "board/TableRotate.h"
#include "board/effects/DiceGlowHelper.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "localization/Localization.h"
#include "rules/LocalStats.h"
#include "rules/Pin.h"
#include "rules/Player.h"
#include "rules/PlayersManager.h"
#include "rules/WinnerManager.h"
#include "screen/NotchedDevicesSupport.h"
#include "services/AdsManager.h"
#include "services/RemoteServicesManager.h"
#include "shop/AvatarsLoader.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

void ResetProcessState() {
  engine::Time::Reset();
  engine::Resources::Clear();
  engine::MainThread::Clear();
  EventManager::ResetStatics();
  GameManager::ResetStatics();
  AudioManager::ResetStatics();
  UIManager::ResetStatics();
  // Also clears the two BoardSettings options, since shapesIsOn and reducedMotionIsOn are
  // references to them.
  PanelOptions::ResetStatics();
  Player::ResetStatics();
  Pin::ResetStatics();
  PlayersManager::ResetStatics();
  WinnerManager::ResetStatics();
  LocalStats::ResetStatics();
  TableRotate::ResetStatics();
  AvatarController::ResetStatics();
  DiceGlowHelper::ResetStatics();
  EquipmentManager::ResetStatics();
  AvatarsLoader::ResetStatics();
  Localization::ResetStatics();
  AdsManager::ResetStatics();
  RemoteServicesManager::ResetStatics();
  NotchedDevicesSupport::ResetStatics();
  engine::Input::Reset();
  // Left set, an earlier quit request would still stand after the reset.
  engine::Application::quitRequested = false;
}

}  // namespace brisquel
