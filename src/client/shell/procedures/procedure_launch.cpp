/*
 * Brings the client from bare components to the first real step of the start. OnEnter fills
 * GameMain, and Initialize then runs its steps in an order that matters, since later ones read the
 * configuration and the platform that earlier ones set up. The splash's callback,
 * OnPostInitialize, reads the resource mode, sets up the loading stages and changes the state
 * through m_Owner, because the callbacks get no owner of their own. ApplyLanguage and
 * FitUIGroupsToSafeArea use no member and can be called without this procedure.
 */
#include "client/shell/procedures/procedure_launch.h"

#include "client/foundation/constants.h"
#include "client/foundation/game_enums.h"
#include "client/net/gateway/tcp_component.h"
#include "client/platform/platform_component.h"
#include "client/platform/sdk/sdk_component.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/device_tier/device_tier_component.h"
#include "client/services/localisation/loc.h"
#include "client/services/localisation/localizer.h"
#include "client/services/rendering/gaussian_blur_feature.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/component_manager.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/procedures/procedure_check_version.h"
#include "client/shell/procedures/procedure_init_resources.h"
#include "client/shell/procedures/procedure_preload.h"
#include "client/shell/splash_component.h"
#include "client/telemetry/devlog/log_component.h"
#include "client/telemetry/error_report_component.h"
#include "client/ui/framework/forms/ui_group_helper.h"
#include "framework/base/base_component.h"
#include "framework/base/entry.h"
#include "framework/base/log.h"
#include "framework/config/config_component.h"
#include "framework/forms/ui_component.h"
#include "framework/forms/ui_group.h"
#include "framework/localization/localization_component.h"
#include "framework/resources/resource_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"

namespace GamePlay {

using namespace Runtime;
using Framework::Language;
namespace Log = Framework::Log;

namespace {

// Any other value makes ApplyLanguage fall back to English.
bool IsSupported(int language) {
  return language == static_cast<int>(GameEnums::LocalizationLanguage::English) ||
         language == static_cast<int>(GameEnums::LocalizationLanguage::ChineseSimplified);
}

// Ends `top` units below the upper edge and `bottom` units above the lower one.
void Inset(const Handle<Transform>& transform, float top, float bottom) {
  const auto rect = transform.As<RectTransform>();
  if (!rect) return;
  // With top 80 and bottom 40 the offsets become (0, -80) and (0, 40): y counts upwards, so the
  // upper edge needs the minus. Both x offsets go to 0.
  rect->SetOffsetMax({0, -top});
  rect->SetOffsetMin({0, bottom});
}

}  // namespace

void ProcedureLaunch::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  m_Owner = &owner;
  // Must come before Initialize, which uses GameMain's components, several of them without a test.
  GameMain::InitBuiltinComponents();
  Initialize();
  if (const auto blur = Engine::GaussianBlurFeature::Instance()) {
    blur->SetActive(false);
    blur->DisableBlur();
  }
  ReportEnter(Name);
}

void ProcedureLaunch::Initialize() {
  ApplyLanguage();
  if (GameMain::DeviceTier) GameMain::DeviceTier->InitializeAndApply();
  // Has to run before the GetFloat below, whose 3.0 stands in when the key is missing.
  GameMain::Config->Init();
  GameMain::GlobalData->ShowWaitingDelay = GameMain::Config->GetFloat("Network.WaitDelay", 3.0f);
  if (GameMain::Tcp) GameMain::Tcp->ApplyNetworkConfig();
  // Before FitUIGroupsToSafeArea, which asks the platform for the insets.
  GameMain::Platform->Init();
  GameMain::Builtin->InitDefaultDictionary();
  FitUIGroupsToSafeArea();
  Engine::Loc::Instance()->SetLocalizer(std::make_shared<Engine::Localizer>());
  GameMain::Splash->Play(true, {this, &ProcedureLaunch::OnPostInitialize});

  if (const auto reporter = Engine::ComponentManager::GetComponent<Engine::ErrorReportComponent>()) {
    // The handler captures nothing, so it can outlive this procedure; GameMain::Log is tested at
    // each error.
    reporter->SetLuaErrorHandler([](const std::string& message) {
      if (GameMain::Log) GameMain::Log->SendLog(message, 0);
    });
  }
}

void ProcedureLaunch::ApplyLanguage() {
  const std::string key = Constants::SettingKeys::UIPlayerInfoSetting_Language;
  // -1 stands for no saved choice. A first start on a system in an unsupported language finds -1,
  // takes the system's language, turns it into English and saves that, so the next start reads
  // English and no longer asks the system.
  int language = GameMain::Setting->GetInt(key, -1);
  if (language < 0) language = static_cast<int>(GameMain::Localization->SystemLanguage());
  if (!IsSupported(language)) language = static_cast<int>(GameEnums::LocalizationLanguage::English);
  GameMain::Localization->SetLanguage(static_cast<Language>(language));
  GameMain::Setting->SetInt(key, language);
}

void ProcedureLaunch::FitUIGroupsToSafeArea(bool andBuiltInRoot) {
  // The pixel pair goes to the canvas scaler, the other pair becomes the offsets of the groups.
  const auto [topPx, bottomPx] = GameMain::Platform->GetTopAndBottomPx();
  Engine::CameraManager::Instance()->ApplySafeAreaToCanvasScaler(topPx, bottomPx, 0, 0);
  const auto [top, bottom] = GameMain::Platform->GetTopAndBottom();
  const auto ui = Framework::Entry::GetComponent<Framework::UIComponent>();
  // Without a UI component the loop runs over an empty list. The group "Scene" is left at its own
  // size.
  for (const auto& group : ui ? ui->GetAllUIGroups() : std::vector<Handle<Framework::UIGroup>>()) {
    if (!group || group->Name() == "Scene") continue;
    if (const auto helper = group->Helper().As<Engine::UIGroupHelper>()) Inset(helper->GetTransform(), top, bottom);
  }
  if (andBuiltInRoot && GameMain::Builtin) Inset(GameMain::Builtin->BuiltInRoot(), top, bottom);
}

void ProcedureLaunch::OnPostInitialize() {
  std::vector<LoadingType> stages = {LoadingType::Script, LoadingType::Audio, LoadingType::Resource,
                                     LoadingType::ScriptPlayer};
  if (GameMain::Base->EditorResourceMode()) {
    // The SDK starts here in the editor and package modes; on the updatable road
    // ProcedureCheckVersion starts it as it leaves.
    if (GameMain::SDK) (void)GameMain::SDK->InitSDK();
    LoadingManager::Instance()->Init(stages);
    return GameMain::Splash->Play(false, {this, &ProcedureLaunch::OnEditorSplashGone});
  }
  if (GameMain::Resource->GetResourceMode() == Framework::ResourceMode::Package) {
    if (GameMain::SDK) (void)GameMain::SDK->InitSDK();
    Log::Info("Package resource mode detected.");
    m_Owner->ChangeState<ProcedureInitResources>();
  } else {
    // Only this road downloads, so only it gets the Update stage.
    stages.push_back(LoadingType::Update);
    Log::Info("Updatable resource mode detected.");
    m_Owner->ChangeState<ProcedureCheckVersion>();
  }
  // After the next procedure was entered.
  LoadingManager::Instance()->Init(stages);
}

void ProcedureLaunch::OnEditorSplashGone() {
  LoadingManager::ShowLoadingScene(false, nullptr);
  Log::Info("Editor resource mode detected.");
  if (m_Owner) m_Owner->ChangeState<ProcedurePreload>();
}

void ProcedureLaunch::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(Name);
}

REFLECT(ProcedureLaunch, type) { type.Constant("Name", std::string(ProcedureLaunch::Name)); }

}  // namespace GamePlay
