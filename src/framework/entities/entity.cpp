#include "framework/entities/entity.h"

#include "framework/base/entry.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

Handle<ObjectPool> EntityGroup::InstancePool() {
  if (!m_Pool) {
    m_Pool = Entry::Require<ObjectPoolComponent>()->CreateObjectPool(
        fmt::format("Entity Instance Pool ({})", m_GroupName), m_PoolSettings);
  }
  return m_Pool;
}

Handle<Entity> EntityLogic::GetEntity() const { return GetComponent<Entity>(); }

void EntityLogic::SetVisible(bool visible) {
  if (!m_Available) return Log::Warning("Entity '{}' is not available.", Name());
  if (std::exchange(m_Visible, visible) != visible) InternalSetVisible(visible);
}

void EntityLogic::OnShow(const Value&) {
  m_Available = true;
  SetVisible(true);
}

void EntityLogic::OnHide(bool, const Value&) {
  if (m_Available) SetVisible(false);
  m_Available = false;
}

void EntityLogic::OnAttachTo(Handle<EntityLogic>, Handle<Transform> parentTransform, const Value&) {
  GetTransform()->SetParent(parentTransform);
}

void EntityLogic::OnDetachFrom(Handle<EntityLogic>, const Value&) {
  GetTransform()->SetParent(GetEntity()->GetEntityGroup()->GetTransform());
}

REFLECT(EntityGroup, type) {
  type.Property("GroupName", &EntityGroup::GroupName);
  type.Property("InstancePool", &EntityGroup::InstancePool);
}

REFLECT(EntityLogic, type) {
  type.Property("Entity", &EntityLogic::GetEntity);
  type.Property("CachedTransform", &EntityLogic::GetTransform);
  type.Property("Available", &EntityLogic::Available);
  type.Property("Visible", &EntityLogic::Visible, &EntityLogic::SetVisible);
}

REFLECT(Entity, type) {
  type.Property("Id", &Entity::EntityId);
  type.Property("EntityAssetName", &Entity::EntityAssetName);
  type.Property("EntityGroup", &Entity::GetEntityGroup);
  type.Property("Logic", &Entity::Logic);
}

}  // namespace Framework
