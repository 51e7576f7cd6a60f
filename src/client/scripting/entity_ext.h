#pragma once

#include <memory>
#include <string>

#include "client/scripting/lua_entity_logic.h"

// Shows entities whose behaviour is written in Lua. Scripts have many shorter forms of ShowEntity.
namespace GamePlay::EntityExt {

inline constexpr char DefaultGroup[] = "Default";
inline constexpr char CacheGroup[] = "Cache";
inline constexpr char UISpineGroup[] = "UISpine";

void ShowEntity(int id, const std::string& entityAssetName, const std::string& groupName,
                std::shared_ptr<Engine::LuaEntityLogic::Param> param);
// The object under which the group's entities hang; false when there is no such group.
Runtime::Handle<Runtime::Transform> GetEntityGroup(const std::string& groupName);

}  // namespace GamePlay::EntityExt
