/*
 * Starts the game for the battle simulation in one pass through OnEnter: built-in components
 * first, then language, picture settings, config, network, platform and loading screen, and at
 * last the change to the simulation's preload. The order matters, as later steps read the settings
 * and the config that earlier ones make ready.
 */
#include "client/shell/procedures/procedure_battle_launch.h"

#include "client/foundation/constants.h"
#include "client/foundation/game_enums.h"
#include "client/net/gateway/tcp_component.h"
#include "client/platform/platform_component.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/localisation/loc.h"
#include "client/services/localisation/localizer.h"
#include "client/services/rendering/gaussian_blur_feature.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/procedures/procedure_battle_preload.h"
#include "client/shell/procedures/procedure_launch.h"
#include "framework/base/log.h"
#include "framework/config/config_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/core/numbers.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/quality.h"

namespace GamePlay {

using namespace Runtime;
namespace Keys = Constants::SettingKeys;
namespace Log = Framework::Log;

std::pair<int, int> ProcedureBattleLaunch::ApplyResolution() {
  int width = Screen::Width();
  int height = Screen::Height();
  // Only a setting of 0 changes the size: the width becomes the reference width and the height
  // follows the screen's aspect. For a 2400 x 1080 screen and a reference width of 1280, the
  // aspect is about 2.22 and the result 1280 x 576. Any other value, or none, keeps the current
  // size.
  if (GameMain::Setting->GetInt(Keys::UIPlayerInfoSetting_Resolution, 1) == 0) {
    // Divided as floats; whole numbers would turn 2400 / 1080 into 2.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    width = RoundToInt(Engine::CameraManager::Instance()->OriginalReferenceResolution().x);
    height = RoundToInt(static_cast<float>(width) / aspect);
  }
  Screen::SetResolution(width, height);
  Log::Info("SetResolution [{},{}]", width, height);
  return {width, height};
}

void ProcedureBattleLaunch::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  // The blur feature may be absent; if it is there, it starts switched off.
  if (const auto blur = Engine::GaussianBlurFeature::Instance()) {
    blur->SetActive(false);
    blur->DisableBlur();
  }
  m_Owner = &owner;
  GameMain::InitBuiltinComponents();

  ProcedureLaunch::ApplyLanguage();
  Quality::SetAntiAliasing(GameMain::Setting->GetInt(Keys::UIPlayerInfoSetting_Msaa, 2));
  ApplyResolution();

  GameMain::Config->Init();
  // Must follow Config->Init, which comes just before. Without an entry in the config the delay is
  // 3.
  GameMain::GlobalData->ShowWaitingDelay = GameMain::Config->GetFloat("Network.WaitDelay", 3.0f);
  if (GameMain::Tcp) GameMain::Tcp->ApplyNetworkConfig();
  GameMain::Platform->Init();
  GameMain::Builtin->InitDefaultDictionary();
  ProcedureLaunch::FitUIGroupsToSafeArea(false);
  Engine::Loc::Instance()->SetLocalizer(std::make_shared<Engine::Localizer>());

  // Update is not among the kinds of loading, since no download takes place on this way in.
  LoadingManager::Instance()->Init({LoadingType::Script, LoadingType::Audio, LoadingType::Resource});
  LoadingManager::ShowLoadingScene(false, nullptr);
  Log::Info("Editor resource mode detected.");
  owner.ChangeState<ProcedureBattlePreload>();
  ReportEnter(EnumName(ProcedureType::Launch));
}

void ProcedureBattleLaunch::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  GameProcedure::OnLeave(owner, isShutdown);
  // The scripts hear of this procedure as Launch, not under a name of its own.
  ReportLeave(EnumName(ProcedureType::Launch));
}

REFLECT(ProcedureBattleLaunch, type) {}

}  // namespace GamePlay
