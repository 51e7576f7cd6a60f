/*
 * Forwards the names of entered and left procedures to the Lua manager. It is looked up anew for
 * each report, and without a Lua component or manager the report is dropped, not kept for later.
 */
#include "client/shell/procedures/game_procedure.h"

#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

namespace {

Engine::Lua::ILuaManager LuaManager() {
  return GameMain::Lua ? GameMain::Lua->GetLuaManager() : Engine::Lua::ILuaManager();
}

}  // namespace

void GameProcedure::ReportEnter(std::string_view name) {
  if (const auto manager = LuaManager()) manager.OnEnter(name);
}

void GameProcedure::ReportLeave(std::string_view name) {
  if (const auto manager = LuaManager()) manager.OnLeave(name);
}

REFLECT(GameProcedure, type) {}

}  // namespace GamePlay
