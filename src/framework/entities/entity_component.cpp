#include "framework/entities/entity_component.h"

#include "framework/base/entry.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/pools/instance_pool.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

template <class... Parameters, class... Arguments>
void Entity::Forward(std::string_view name, void (EntityLogic::*hook)(Parameters...), const Arguments&... arguments) {
  try {
    if (m_Logic) ((*m_Logic).*hook)(arguments...);
  } catch (const std::exception& error) {
    Log::Error("Entity '[{}]{}' {} with exception '{}'.", m_EntityId, m_AssetName, name, error.what());
  }
}

void EntityComponent::Awake() {
  FrameworkComponent::Awake();
  for (const auto& [name, instancePool] : m_EntityGroups) {
    if (!AddEntityGroup(name, instancePool)) Log::Warning("Add entity group '{}' failure.", name);
  }
}

void EntityComponent::OnModuleUpdate(float seconds, float realSeconds) {
  FlushRecycleQueue();
  for (const Handle<Entity>& entity : GetAllLoadedEntities()) {
    if (entity && GetEntity(entity->m_EntityId) == entity)
      entity->Forward("OnUpdate", &EntityLogic::OnUpdate, seconds, realSeconds);
  }
}

void EntityComponent::OnShutdown() {
  HideAllLoadingEntities();
  HideAllLoadedEntities();
}

bool EntityComponent::AddEntityGroup(const std::string& name, const ObjectPool::Settings& instancePool) {
  if (name.empty()) throw Error("Entity group name is invalid.");
  if (GetEntityGroup(name)) return false;
  const auto group = m_Groups[name] =
      GameObject::Make("Entity Group - " + name, GetTransform())->AddComponent<EntityGroup>();
  group->m_GroupName = name;
  group->m_PoolSettings = instancePool;
  return true;
}

Handle<EntityGroup> EntityComponent::GetEntityGroup(const std::string& name) const {
  return m_Groups.contains(name) ? m_Groups.at(name) : nullptr;
}

// ---- Showing ----

void EntityComponent::ShowEntity(int entityId, const Type& logicType, const std::string& assetName,
                                 const std::string& groupName, Value userData) {
  if (!logicType.IsA(TypeOf<EntityLogic>())) throw Error("Entity type is invalid.");
  if (!assetName.starts_with("Assets/")) throw Error("Entity asset name is invalid.");
  if (!GetEntityGroup(groupName)) throw Error("Entity group '{}' is not exist.", groupName);
  if (HasEntity(entityId) || IsLoadingEntity(entityId)) throw Error("Entity id '{}' is already in use.", entityId);
  const auto resources = Entry::Require<ResourceComponent>();

  const Request request =
      m_Loading[entityId] = {++m_LastSerial, &logicType, assetName, GetEntityGroup(groupName), std::move(userData)};
  const auto onSuccess = [=, this](const std::string&, const Value& asset, float, const Value&) {
    OnLoaded(entityId, request, asset);
  };
  const auto onFailure = [=, this](const std::string&, LoadResourceStatus, const std::string& error, const Value&) {
    Fail(entityId, request, error);
  };
  resources->LoadAsset(assetName, LoadAssetCallbacks{{this, onSuccess}, {this, onFailure}});
}

bool EntityComponent::IsWanted(int entityId, const Request& request) const {
  return IsLoadingEntity(entityId) && m_Loading.at(entityId).serial == request.serial;
}

void EntityComponent::OnLoaded(int entityId, const Request& request, const Value& asset) {
  if (!IsWanted(entityId, request)) return Entry::Require<ResourceComponent>()->UnloadAsset(asset);
  Handle<Entity> entity;
  try {
    entity = MakeEntity(entityId, request, asset);
  } catch (const std::exception& error) {
    return Fail(entityId, request, error.what());
  }
  // What woke or began with it may have hidden it.
  if (!IsWanted(entityId, request)) {
    entity->GetGameObject()->SetActive(false);
    return m_Hidden.push_back(entity);
  }
  m_Loading.erase(entityId);
  m_Shown[entityId] = entity;
  entity->Forward("OnShow", &EntityLogic::OnShow, request.userData);

  const auto event = std::make_shared<ShowEntitySuccessEventArgs>();
  event->entity = entity;
  event->entityId = entityId;
  event->userData = request.userData;
  FireEvent(this, event);
}

Handle<Entity> EntityComponent::MakeEntity(int entityId, const Request& request, const Value& asset) {
  const auto instance =
      SpawnInstance(*request.group->InstancePool(), request.assetName, asset, request.group->GetTransform());
  const auto entity = instance->GetOrAddComponent<Entity>();
  entity->m_EntityId = entityId;
  entity->m_AssetName = request.assetName;
  entity->m_Group = request.group;
  if (entity->m_Logic && &TypeOf(*entity->m_Logic) == request.logicType) return entity;

  DestroyImmediate(entity->m_Logic);
  entity->m_Logic = instance->FindComponent(*request.logicType).As<EntityLogic>();
  if (!entity->m_Logic) entity->m_Logic = instance->AddComponent(*request.logicType).As<EntityLogic>();
  entity->Forward("OnInit", &EntityLogic::OnInit, request.userData);
  if (!entity) throw Error("The entity destroyed itself as it began.");
  return entity;
}

void EntityComponent::Fail(int entityId, const Request& request, std::string message) {
  if (!IsWanted(entityId, request)) return;
  m_Loading.erase(entityId);
  Log::Warning("Show entity failure, entity id '{}', asset name '{}', error message '{}'.", entityId, request.assetName,
               message);

  const auto event = std::make_shared<ShowEntityFailureEventArgs>();
  event->entityId = entityId;
  event->entityAssetName = request.assetName;
  event->errorMessage = std::move(message);
  event->userData = request.userData;
  FireEvent(this, event);
}

// ---- Hiding ----

void EntityComponent::HideEntity(int entityId, const Value& userData) {
  if (m_Loading.erase(entityId) == 0) HideEntity(Shown(entityId), userData);
}

void EntityComponent::HideEntity(Entity& entity, const Value& userData) {
  // Out of the list first, so that a hook that hides it again finds nothing to do.
  if (GetEntity(entity.m_EntityId).Get() != &entity) return;
  m_Shown.erase(entity.m_EntityId);
  for (const Handle<Entity>& child : GetAllLoadedEntities()) {
    if (child && child->m_Parent.Get() == &entity) HideEntity(*child, userData);
  }
  Detach(entity, userData);
  entity.Forward("OnHide", &EntityLogic::OnHide, IsShutDown(), userData);
  // Even when the logic failed, a hidden entity does not stay in sight.
  if (entity.m_Logic && entity.m_Logic->Available()) entity.m_Logic->EntityLogic::OnHide(IsShutDown(), userData);
  m_Hidden.emplace_back(&entity);
}

void EntityComponent::HideAllLoadedEntities(const Value& userData) {
  for (const Handle<Entity>& entity : GetAllLoadedEntities()) {
    if (entity) HideEntity(*entity, userData);
  }
}

void EntityComponent::FlushRecycleQueue() {
  while (!m_Hidden.empty()) {
    for (const Handle<Entity>& entity : std::exchange(m_Hidden, {})) {
      if (entity) entity->Forward("OnRecycle", &EntityLogic::OnRecycle);
      if (!entity) continue;
      entity->m_EntityId = 0;
      entity->m_Group->InstancePool()->Unspawn(entity->GetGameObject());
    }
  }
}

// ---- Looking up and attaching ----

Handle<Entity> EntityComponent::GetEntity(int entityId) const {
  return m_Shown.contains(entityId) ? m_Shown.at(entityId) : nullptr;
}

Entity& EntityComponent::Shown(int entityId) const {
  if (!HasEntity(entityId)) throw Error("Can not find entity '{}'.", entityId);
  return *GetEntity(entityId);
}

std::vector<Handle<Entity>> EntityComponent::GetAllLoadedEntities() const {
  std::vector<Handle<Entity>> entities;
  for (const auto& [id, entity] : m_Shown) {
    if (entity) entities.push_back(entity);
  }
  return entities;
}

void EntityComponent::AttachEntity(int childId, int parentId, Handle<Transform> parentTransform,
                                   const Value& userData) {
  const auto check = [&] {
    for (const Entity* above = &Shown(parentId); above; above = above->m_Parent.Get()) {
      if (above == &Shown(childId)) throw Error("Entity '{}' cannot be attached below itself.", childId);
    }
  };
  // First so that a refused call changes nothing, and again because the hooks of detaching may change anything.
  check();
  DetachEntity(childId, userData);
  check();

  Entity& child = Shown(childId);
  Entity& parent = Shown(parentId);
  if (!parentTransform) parentTransform = parent.GetTransform();
  child.m_Parent = &parent;
  parent.Forward("OnAttached", &EntityLogic::OnAttached, child.m_Logic, parentTransform, userData);
  if (child.m_Parent.Get() == &parent)
    child.Forward("OnAttachTo", &EntityLogic::OnAttachTo, parent.m_Logic, parentTransform, userData);
}

void EntityComponent::DetachEntity(int childId, const Value& userData) { Detach(Shown(childId), userData); }

void EntityComponent::Detach(Entity& child, const Value& userData) {
  Entity* parent = std::exchange(child.m_Parent, nullptr).Get();
  if (!parent) return;
  parent->Forward("OnDetached", &EntityLogic::OnDetached, child.m_Logic, userData);
  child.Forward("OnDetachFrom", &EntityLogic::OnDetachFrom, parent->m_Logic, userData);
}

REFLECT(ShowEntitySuccessEventArgs, type) {
  using Self = ShowEntitySuccessEventArgs;
  type.StaticProperty("EventId", &Self::EventId);
  type.ReadOnly("Entity", &Self::entity);
  type.ReadOnly("EntityId", &Self::entityId);
  type.ReadOnly("UserData", &Self::userData);
}

REFLECT(ShowEntityFailureEventArgs, type) {
  using Self = ShowEntityFailureEventArgs;
  type.StaticProperty("EventId", &Self::EventId);
  type.ReadOnly("EntityId", &Self::entityId);
  type.ReadOnly("EntityAssetName", &Self::entityAssetName);
  type.ReadOnly("ErrorMessage", &Self::errorMessage);
  type.ReadOnly("UserData", &Self::userData);
}

REFLECT(EntityComponent::GroupSettings, type) {
  type.Saved("Name", &EntityComponent::GroupSettings::name);
  type.Saved("InstancePool", &EntityComponent::GroupSettings::instancePool);
}

REFLECT(EntityComponent, type) {
  using Self = EntityComponent;
  type.Saved("m_EntityGroups", &Self::m_EntityGroups);
  type.Method("AddEntityGroup", [](Self& self, const std::string& name) {
    return self.AddEntityGroup(name, Self::GroupSettings().instancePool);
  });
  type.Method("GetEntityGroup", &Self::GetEntityGroup);
  type.Method("ShowEntity",
              [](Self& self, int id, const Type& logic, const std::string& asset, const std::string& group,
                 Value userData) { self.ShowEntity(id, logic, asset, group, std::move(userData)); });
  type.Method("HideEntity", Overloaded<int, const Value&>(&Self::HideEntity));
  type.Method("HideEntity", Overloaded<Entity&, const Value&>(&Self::HideEntity));
  type.Method("HideAllLoadedEntities", &Self::HideAllLoadedEntities);
  type.Method("HideAllLoadingEntities", &Self::HideAllLoadingEntities);
  type.Method("FlushRecycleQueue", &Self::FlushRecycleQueue);
  type.Method("GetEntity", &Self::GetEntity);
  type.Method("HasEntity", &Self::HasEntity);
  type.Method("IsLoadingEntity", &Self::IsLoadingEntity);
  type.Method("GetAllLoadedEntities", &Self::GetAllLoadedEntities);
  type.Method("AttachEntity", &Self::AttachEntity);
  type.Method("DetachEntity", &Self::DetachEntity);
  type.Method("GetParentEntity", &Self::GetParentEntity);
}

}  // namespace Framework
