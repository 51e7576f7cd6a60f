#include "client/foundation/constants.h"

#include "runtime/reflect/reflect.h"

namespace GamePlay::Constants {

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
