/*
 * Builds the setting keys that belong to one account, reads and writes the answer to the user
 * agreement, and registers the top-level constants for reflection. Both account keys read the Uid
 * from the global data at each call, so that component must exist first. The nested groups of
 * constants are not registered here.
 */
#include "client/foundation/constants.h"

#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay::Constants {

// For a Uid of 42 this gives "42.BattleAuto", so accounts on one device keep separate values.
std::string SettingKeys::BattleAuto() { return std::to_string(GameMain::GlobalData->Uid) + ".BattleAuto"; }

std::string SettingKeys::BattleSpeedUp() { return std::to_string(GameMain::GlobalData->Uid) + ".BattleSpeedUp"; }

bool LoginUserAgreementSetting::GetAccepted() {
  // The default stands in while nothing is stored under the key.
  return GameMain::Setting->GetBool(SettingKeys::UILoginUserAgreementAccepted, FirstInstallDefaultAccepted);
}

void LoginUserAgreementSetting::SetAccepted(bool accepted, bool saveImmediately) {
  GameMain::Setting->SetBool(SettingKeys::UILoginUserAgreementAccepted, accepted);
  // Without this, the new value is only handed to the setting component, and the caller has to
  // save later.
  if (saveImmediately) GameMain::Setting->Save();
}

REFLECT_STATICS("GamePlay.Constants", type) {
  type.Constant("BattleManagerEntityId", BattleManagerEntityId);
  type.Constant("CampaignManagerEntityId", CampaignManagerEntityId);
  type.Constant("CampaignDragonEntityId", CampaignDragonEntityId);
  type.Constant("GuidePurpleHeroSpecId", GuidePurpleHeroSpecId);
  type.Constant("GameRequestWaitTimeStep", GameRequestWaitTimeStep);
  type.Constant("TcpMaxReconnectTime", TcpMaxReconnectTime);
  type.Constant("BattleConfigAssetPath", BattleConfigAssetPath);
  type.Constant("DataTableBytes", DataTableBytes);
  type.Constant("DeviceTierConfigPath", DeviceTierConfigPath);
  type.Constant("HeroShowSceneName", HeroShowSceneName);
  type.Constant("WaitingRefCount", WaitingRefCount);
  type.Constant("BattleLoseParam", BattleLoseParam);
  type.Constant("PushResonanceHero", PushResonanceHero);
  type.Constant("TilemapRelicFlyPos", TilemapRelicFlyPos);
  type.Constant("UIMainCityPanelLeftArrow", UIMainCityPanelLeftArrow);
  type.Constant("UIMainCityPanelRightArrow", UIMainCityPanelRightArrow);
  type.Constant("CurMaxGuideBIPointNum", CurMaxGuideBIPointNum);
  type.Constant("FirstGuideBIPoint", FirstGuideBIPoint);
  type.Constant("PlayerLevelChange", PlayerLevelChange);
  type.Constant("MazeIconActivityRedDot", MazeIconActivityRedDot);
}

}  // namespace GamePlay::Constants
