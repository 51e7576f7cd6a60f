#pragma once

#include <string>
#include <vector>

#include "framework/pools/object_pool.h"
#include "runtime/reflect/value.h"
#include "runtime/scene/transform.h"

namespace Framework {

class Entity;

// A named set of entities, with the object under which they hang and the pool of their instances. It lies on that
// object, which the entity component makes.
class EntityGroup final : public Runtime::Component {
 public:
  const std::string& GroupName() const { return m_GroupName; }
  Runtime::Handle<ObjectPool> InstancePool();

 private:
  friend class EntityComponent;

  std::string m_GroupName;
  ObjectPool::Settings m_PoolSettings;
  Runtime::Handle<ObjectPool> m_Pool;
};

// What an entity does: a component of the class that its showing names, added to the instance when that lacks it. An
// override calls its base.
class EntityLogic : public Runtime::Behaviour {
 public:
  Runtime::Handle<Entity> GetEntity() const;
  // From its showing to its hiding.
  bool Available() const { return m_Available; }
  bool Visible() const { return m_Available && m_Visible; }
  void SetVisible(bool visible);

  // Once for each instance, before its first showing.
  virtual void OnInit(const Runtime::Value& /*userData*/) {}
  virtual void OnShow(const Runtime::Value& userData);
  virtual void OnHide(bool isShutdown, const Runtime::Value& userData);
  // As it goes back to the pool.
  virtual void OnRecycle() {}
  virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

  // The first two on the parent, the others on the child.
  virtual void OnAttached(Runtime::Handle<EntityLogic> /*child*/,
                          Runtime::Handle<Runtime::Transform> /*parentTransform*/, const Runtime::Value& /*userData*/) {
  }
  virtual void OnDetached(Runtime::Handle<EntityLogic> /*child*/, const Runtime::Value& /*userData*/) {}
  virtual void OnAttachTo(Runtime::Handle<EntityLogic> parent, Runtime::Handle<Runtime::Transform> parentTransform,
                          const Runtime::Value& userData);
  virtual void OnDetachFrom(Runtime::Handle<EntityLogic> parent, const Runtime::Value& userData);

 protected:
  virtual void InternalSetVisible(bool visible) { GetGameObject()->SetActive(visible); }

 private:
  bool m_Available = false;
  bool m_Visible = false;
};

// The framework's record of one entity, beside its logic.
class Entity final : public Runtime::Component {
 public:
  // 0 once it has been recycled.
  int EntityId() const { return m_EntityId; }
  const std::string& EntityAssetName() const { return m_AssetName; }
  Runtime::Handle<EntityGroup> GetEntityGroup() const { return m_Group; }
  Runtime::Handle<EntityLogic> Logic() const { return m_Logic; }

 private:
  friend class EntityComponent;

  // Calls a hook of the logic. Its error is logged, not passed on.
  template <class... Parameters, class... Arguments>
  void Forward(std::string_view name, void (EntityLogic::*hook)(Parameters...), const Arguments&... arguments);

  int m_EntityId = 0;
  std::string m_AssetName;
  Runtime::Handle<EntityGroup> m_Group;
  Runtime::Handle<EntityLogic> m_Logic;
  Runtime::Handle<Entity> m_Parent;
};

}  // namespace Framework
