#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/entities/entity.h"
#include "framework/events/event_args.h"

namespace Framework {

struct ShowEntitySuccessEventArgs : EventArgsOf<ShowEntitySuccessEventArgs> {
  Runtime::Handle<Entity> entity;
  int entityId = 0;
  Runtime::Value userData;
};

struct ShowEntityFailureEventArgs : EventArgsOf<ShowEntityFailureEventArgs> {
  int entityId = 0;
  std::string entityAssetName;
  std::string errorMessage;
  Runtime::Value userData;
};

// Shows pooled instances of templates under ids that the caller chooses, and attaches them to each other.
class EntityComponent final : public FrameworkComponent {
 public:
  struct GroupSettings {
    std::string name;
    ObjectPool::Settings instancePool{.capacity = 16, .expireTime = 60};
  };

  // False when the name is taken.
  bool AddEntityGroup(const std::string& name, const ObjectPool::Settings& instancePool);
  Runtime::Handle<EntityGroup> GetEntityGroup(const std::string& name) const;

  // It shows in a later frame, even from the pool, and one of the two events says how that went. Throws when the id is
  // in use, the group unknown or the class no entity logic.
  void ShowEntity(int entityId, const Runtime::Type& logicType, const std::string& assetName,
                  const std::string& groupName, Runtime::Value userData = {});
  template <class Logic>
  void ShowEntity(int entityId, const std::string& assetName, const std::string& groupName,
                  Runtime::Value userData = {}) {
    ShowEntity(entityId, Runtime::TypeOf<Logic>(), assetName, groupName, std::move(userData));
  }

  // With all that is attached to it. One that is still loading never shows. Throws when it is neither.
  void HideEntity(int entityId, const Runtime::Value& userData = {});
  void HideEntity(Entity& entity, const Runtime::Value& userData = {});
  void HideAllLoadedEntities(const Runtime::Value& userData = {});
  void HideAllLoadingEntities() { m_Loading.clear(); }
  // Returns the hidden entities to their pools now, rather than in the next update.
  void FlushRecycleQueue();

  Runtime::Handle<Entity> GetEntity(int entityId) const;
  bool HasEntity(int entityId) const { return bool(GetEntity(entityId)); }
  bool IsLoadingEntity(int entityId) const { return m_Loading.contains(entityId); }
  std::vector<Runtime::Handle<Entity>> GetAllLoadedEntities() const;

  // Under `parentTransform`, or the parent's own. Throws for an entity that is not shown, and for a circle.
  void AttachEntity(int childId, int parentId, Runtime::Handle<Runtime::Transform> parentTransform = nullptr,
                    const Runtime::Value& userData = {});
  void DetachEntity(int childId, const Runtime::Value& userData = {});
  Runtime::Handle<Entity> GetParentEntity(int childId) const { return Shown(childId).m_Parent; }

 private:
  REFLECTED(EntityComponent);

  struct Request {
    int serial;  // tells it from an earlier request for the same id
    const Runtime::Type* logicType;
    std::string assetName;
    Runtime::Handle<EntityGroup> group;
    Runtime::Value userData;
  };

  void Awake() override;
  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override;

  bool IsWanted(int entityId, const Request& request) const;
  void OnLoaded(int entityId, const Request& request, const Runtime::Value& asset);
  Runtime::Handle<Entity> MakeEntity(int entityId, const Request& request, const Runtime::Value& asset);
  void Fail(int entityId, const Request& request, std::string message);
  Entity& Shown(int entityId) const;
  void Detach(Entity& child, const Runtime::Value& userData);

  std::vector<GroupSettings> m_EntityGroups;

  std::map<std::string, Runtime::Handle<EntityGroup>> m_Groups;
  std::map<int, Request> m_Loading;
  std::map<int, Runtime::Handle<Entity>> m_Shown;
  std::vector<Runtime::Handle<Entity>> m_Hidden;
  int m_LastSerial = 0;
};

}  // namespace Framework
