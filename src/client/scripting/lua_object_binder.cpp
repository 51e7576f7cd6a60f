/*
 * Turns the binder's list of named objects into a map for lookup by name. Awake takes the map from
 * the reference pool and fills it, and OnDestroy hands it back.
 */
#include "client/scripting/lua_object_binder.h"

#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Engine {

using namespace Runtime;
using Framework::ReferencePool;

void LuaObjectMap::Add(const std::string& key, std::shared_ptr<LuaObjectData> data) {
  // When the key is taken, emplace leaves the earlier entry in place, so the map is unchanged
  // after the throw.
  if (!Value.emplace(key, std::move(data)).second) throw Error("The object map already has '{}'.", key);
}

std::shared_ptr<LuaObjectData> LuaObjectMap::TryGetValue(const std::string& key) const {
  return ContainsKey(key) ? (*this)[key] : nullptr;
}

void LuaObjectBinder::Awake() {
  m_ObjectMap = ReferencePool::Acquire<LuaObjectMap>();
  // Loops over a copy, so an OnEnable override may change Objects without upsetting the iteration.
  for (const auto& data : std::vector(Objects)) {
    if (!data) continue;
    data->OnEnable();
    // Of two entries with one name the first wins. The later one is logged, as Add would throw,
    // but its OnEnable has already run.
    if (m_ObjectMap->ContainsKey(data->Name)) {
      Framework::Log::Error("LuaObjectBinder failed to init object map {} widget{}", GetTransform()->FullPath(),
                            data->Name);
    } else {
      m_ObjectMap->Add(data->Name, data);
    }
  }
}

void LuaObjectBinder::OnDestroy() { ReferencePool::Release(std::exchange(m_ObjectMap, nullptr)); }

REFLECT(LuaObjectData, type) {
  type.Constructor<>();
  type.SavedAndField("Name", &LuaObjectData::Name);
  type.SavedAndField("Object", &LuaObjectData::Object);
  type.Method("OnEnable", &LuaObjectData::OnEnable);
  type.Method("OnDisable", &LuaObjectData::OnDisable);
}

REFLECT(LuaObjectBinder, type) {
  type.SavedAndField("Objects", &LuaObjectBinder::Objects);
  type.SavedAndField("BindLuaObject", &LuaObjectBinder::BindLuaObject);
}

}  // namespace Engine
