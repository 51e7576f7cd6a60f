#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/pools/reference_pool.h"
#include "runtime/scene/behaviour.h"

namespace Engine {

// A scene object under the name that a script knows it by.
struct LuaObjectData {
  virtual ~LuaObjectData() = default;
  virtual void OnEnable() {}
  virtual void OnDisable() {}

  std::string Name;
  Runtime::Handle<Runtime::GameObject> Object;
};

// A binder's entries by name. Pooled.
class LuaObjectMap final : public Framework::IReference {
 public:
  bool ContainsKey(const std::string& key) const { return Value.contains(key); }
  // Throws when the key is taken.
  void Add(const std::string& key, std::shared_ptr<LuaObjectData> data);
  // Null when there is none; the subscript throws then.
  std::shared_ptr<LuaObjectData> TryGetValue(const std::string& key) const;
  const std::shared_ptr<LuaObjectData>& operator[](const std::string& key) const { return Value.at(key); }
  void Clear() override { Value.clear(); }

  std::map<std::string, std::shared_ptr<LuaObjectData>> Value;
};

// The objects of an entity's template that its script receives through Bind.
class LuaObjectBinder final : public Runtime::Behaviour {
 public:
  std::vector<std::shared_ptr<LuaObjectData>> Objects;
  bool BindLuaObject = true;

 private:
  void Awake() override;
  void OnDestroy() override;

  std::shared_ptr<LuaObjectMap> m_ObjectMap;
};

}  // namespace Engine
