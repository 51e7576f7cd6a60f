/*
 * Fills the service slots, takes the game through a restart, and answers questions about the
 * build. One slot list drives the declarations in the header, the filling of the slots and their
 * registration for scripts. InitBuiltinComponents has to run before the slots are used, and
 * Restart resets the services that outlive the scene around the framework's own shutdown.
 */
#include "client/shell/game_main.h"

#include "client/services/cameras/camera_manager.h"
#include "client/services/sound/sound.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/component_manager.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/procedures/procedure_battle.h"
#include "client/ui/framework/forms/mask_manager.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "client/world/battle/battle_camera.h"
#include "client/world/map/map_loader.h"
#include "framework/base/entry.h"
#include "framework/procedures/procedure_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace GamePlay {

using namespace Runtime;

// Expands the slot list into one visit for each slot, in list order. The content is passed by
// reference, so a visitor can fill it.
template <class Visit>
void GameMain::ForEachSlot(Visit visit) {
#define ZUVI_VISIT_SLOT(name, Namespace, Class) visit(#name, #Class, name.m_Component);
  ZUVI_GAME_MAIN_SLOTS(ZUVI_VISIT_SLOT)
#undef ZUVI_VISIT_SLOT
}

void GameMain::InitBuiltinComponents() {
  ForEachSlot([](std::string_view name, std::string_view className, Handle<Object>& content) {
    // The form manager is no component, and subscribes to the event component that the slots before it found.
    if (name == "UI") return void(content = ZuviUIManager::Instance());
    // The class name comes without its namespace. An unknown type leaves the slot null, and so
    // false, instead of failing.
    const Type* type = Type::Find(className);
    content = type ? Framework::Entry::GetComponent(*type) : nullptr;
  });
}

void GameMain::Restart() {
  // First, so that the home main camera has its UI cameras back before the rest is reset.
  BattleCamera::Disable();
  ZuviUIManager::ClearAll();
  // These resets run before the framework shuts down, while the components they may reach through
  // the slots are still there.
  Engine::Sound::OnRestart();
  Engine::CameraManager::Instance()->ClearAll();
  MapLoader::Instance()->OnRestart();
  MapManager::Instance()->OnRestart();
  if (Builtin) Builtin->CloseUpdateGroupUI();
  LoadingManager::OnRestart();
  Framework::Entry::Shutdown(Framework::ShutdownType::Restart);
  Engine::ComponentManager::ClearCache();
  Engine::MaskManager::OnRestart();
  // Closing the login form above may have made a new form manager, over the UI component that is going.
  ZuviUIManager::ClearAll();
}

void GameMain::Quit() { Framework::Entry::Shutdown(Framework::ShutdownType::Quit); }

// An empty Procedure slot or a procedure of another kind ends up as a null handle, and nothing
// happens.
void GameMain::BackToMain() {
  const auto current = Procedure ? Procedure->CurrentProcedure() : nullptr;
  if (const auto battle = current.As<ProcedureBattle>()) battle->BackToMain();
}

std::string GameMain::AppVersion() { return Application::Version(); }

// While the Builtin slot is empty the answer is "prd", so staging shows only after
// InitBuiltinComponents.
std::string GameMain::Env() { return Builtin && Builtin->CurrentServerType() == ServerType::Staging ? "stg" : "prd"; }

REFLECT(GameMain, type) {
  GameMain::ForEachSlot([&](std::string_view name, std::string_view, const Handle<Object>& content) {
    // Registers the slot's address, not its present content, so scripts see what
    // InitBuiltinComponents puts there later.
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
  // With an application version of 1.2.0 outside staging, this reads 1.2.0.2453.prd.
  type.StaticProperty("AppFullVersion", &GameMain::AppFullVersion);
}

}  // namespace GamePlay
