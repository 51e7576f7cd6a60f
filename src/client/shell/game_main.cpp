#include "client/shell/game_main.h"

#include "client/services/cameras/camera_manager.h"
#include "client/services/sound/sound.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/component_manager.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/procedures/procedure_battle.h"
#include "client/ui/framework/forms/mask_manager.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/base/entry.h"
#include "framework/procedures/procedure_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace GamePlay {

using namespace Runtime;

// Classes are given by name, so that this file does not depend on every service.
template <class Visit>
void GameMain::ForEachSlot(Visit visit) {
  visit("Base", "BaseComponent", Base.m_Component);
  visit("Config", "ConfigComponent", Config.m_Component);
  visit("DataNode", "DataNodeComponent", DataNode.m_Component);
  visit("DataTable", "CustomDataTableComponent", DataTable.m_Component);
  visit("Debugger", "DebuggerComponent", Debugger.m_Component);
  visit("Download", "DownloadComponent", Download.m_Component);
  visit("Localization", "LocalizationComponent", Localization.m_Component);
  visit("Entity", "EntityComponent", Entity.m_Component);
  visit("Event", "EventComponent", Event.m_Component);
  visit("Fsm", "FsmComponent", Fsm.m_Component);
  visit("Network", "NetworkComponent", Network.m_Component);
  visit("ObjectPool", "ObjectPoolComponent", ObjectPool.m_Component);
  visit("Procedure", "ProcedureComponent", Procedure.m_Component);
  visit("Resource", "ResourceComponent", Resource.m_Component);
  visit("Scene", "SceneComponent", Scene.m_Component);
  visit("Setting", "SettingComponent", Setting.m_Component);
  visit("Sound", "SoundComponent", Sound.m_Component);
  visit("WebRequest", "WebRequestComponent", WebRequest.m_Component);
  visit("UI", "ZuviUIManager", UI.m_Component);
  visit("GlobalData", "GlobalDataComponent", GlobalData.m_Component);
  visit("Platform", "PlatformComponent", Platform.m_Component);
  visit("MsgProcessor", "MessageProcessComponent", MsgProcessor.m_Component);
  visit("Coroutine", "CoroutineComponent", Coroutine.m_Component);
  visit("Lua", "LuaComponent", Lua.m_Component);
  visit("Waiting", "WaitingComponent", Waiting.m_Component);
  visit("Tcp", "TcpComponent", Tcp.m_Component);
  visit("Time", "TimeComponent", Time.m_Component);
  visit("Atlas", "AtlasComponent", Atlas.m_Component);
  visit("File", "CustomFileComponent", File.m_Component);
  visit("RedDot", "RedDotComponent", RedDot.m_Component);
  visit("Splash", "SplashComponent", Splash.m_Component);
  visit("PreloadResource", "PreloadResourceComponent", PreloadResource.m_Component);
  visit("StreamAsset", "StreamAssetComponent", StreamAsset.m_Component);
  visit("Fablet", "FabletComponent", Fablet.m_Component);
  visit("UIBlur", "UIBlurComponent", UIBlur.m_Component);
  visit("Touch", "TouchComponent", Touch.m_Component);
  visit("Builtin", "BuiltinDataComponent", Builtin.m_Component);
  visit("SDK", "SDKComponent", SDK.m_Component);
  visit("Log", "LogComponent", Log.m_Component);
  visit("DeviceTier", "DeviceTierComponent", DeviceTier.m_Component);
}

void GameMain::InitBuiltinComponents() {
  ForEachSlot([](std::string_view name, std::string_view className, Handle<Object>& content) {
    // The form manager is no component, and subscribes to the event component that the slots before it found.
    if (name == "UI") return void(content = ZuviUIManager::Instance());
    const Type* type = Type::Find(className);
    content = type ? Framework::Entry::GetComponent(*type) : nullptr;
  });
}

void GameMain::Restart() {
  ZuviUIManager::ClearAll();
  Engine::Sound::OnRestart();
  Engine::CameraManager::Instance()->ClearAll();
  if (Builtin) Builtin->CloseUpdateGroupUI();
  LoadingManager::OnRestart();
  Framework::Entry::Shutdown(Framework::ShutdownType::Restart);
  Engine::ComponentManager::ClearCache();
  Engine::MaskManager::OnRestart();
  // Closing the login form above may have made a new form manager, over the UI component that is going.
  ZuviUIManager::ClearAll();
}

void GameMain::Quit() { Framework::Entry::Shutdown(Framework::ShutdownType::Quit); }

void GameMain::BackToMain() {
  const auto current = Procedure ? Procedure->CurrentProcedure() : nullptr;
  if (const auto battle = current.As<ProcedureBattle>()) battle->BackToMain();
}

std::string GameMain::AppVersion() { return Application::Version(); }

std::string GameMain::Env() { return Builtin && Builtin->CurrentServerType() == ServerType::Staging ? "stg" : "prd"; }

REFLECT(GameMain, type) {
  GameMain::ForEachSlot([&](std::string_view name, std::string_view, const Handle<Object>& content) {
    type.StaticField(name, &content);
  });
  type.Static("InitBuiltinComponents", &GameMain::InitBuiltinComponents);
  type.Static("Restart", &GameMain::Restart);
  type.Static("Quit", &GameMain::Quit);
  type.Static("BackToMain", &GameMain::BackToMain);
  type.StaticProperty("BuildNum", &GameMain::BuildNum);
  type.StaticProperty("Channel", &GameMain::Channel);
  type.StaticProperty("AppVersion", &GameMain::AppVersion);
  type.StaticProperty("Env", &GameMain::Env);
  type.StaticProperty("AppFullVersion", &GameMain::AppFullVersion);
}

}  // namespace GamePlay
