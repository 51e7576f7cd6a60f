/*
 * Brings up the scripts of a scene as a chain of callbacks: Start prepares the components and, for
 * packed scripts, the resources; StartScripts initialises Lua; RunModule calls the scene's module.
 * A missing component, module or Start function is logged and ends the chain.
 */
#include "client/scripting/lua_scene_script.h"

#include "client/scripting/lua_component.h"
#include "client/shell/component_manager.h"
#include "client/shell/game_main.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/lua/call.h"
#include "runtime/lua/environment.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;
using GamePlay::GameMain;

void LuaSceneScript::Start() {
  // Has to precede the reading of GameMain::Lua and the component lookups below.
  GameMain::InitBuiltinComponents();
  const auto base = ComponentManager::GetBaseComponent();
  const auto resources = ComponentManager::GetResourceComponent();
  if (!GameMain::Lua || !resources) return Log::Error("[LuaSceneScript] The scene has no Lua or resource component.");
  // Loose scripts can be read at once; packed ones once the package's bundles are listed.
  if (base && base->EditorResourceMode()) return StartScripts();
  resources->InitResources({this, &LuaSceneScript::StartScripts});
}

void LuaSceneScript::StartScripts() {
  GameMain::Lua->Init({this, &LuaSceneScript::RunModule},
                      {this, [this] { Log::Error("[LuaSceneScript] The scripts did not start for {}.", m_Module); }});
}

void LuaSceneScript::RunModule() {
  const auto environment = GameMain::Lua->GetLuaEnv();
  if (!environment) return;
  // Lua's `require` caches by name, so a module that is already loaded comes back without running
  // again.
  const auto module = environment->Globals().Get<Runtime::Lua::Function>("require").Call<Runtime::Lua::Table>(m_Module);
  // A module that returned no table and one without a Start function both end in the log line
  // below.
  const auto start = module ? module.Get<Runtime::Lua::Function>("Start") : nullptr;
  if (!start) return Log::Error("[LuaSceneScript] {} has no Start.", m_Module);
  start.Call(GetGameObject());
}

REFLECT(LuaSceneScript, type) { type.Saved("m_Module", &LuaSceneScript::m_Module); }

}  // namespace Engine
