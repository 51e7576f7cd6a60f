#pragma once

#include <deque>
#include <string>

#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Framework {
class Entity;
class EntityComponent;
class EventComponent;
struct ShowEntitySuccessEventArgs;
}  // namespace Framework

namespace Runtime {
class RectTransform;
}

namespace Engine {

class SpineEntity;

// Shows a skeleton in a form. The skeleton is a pooled entity of the group "UISpine", shown from an asset path; once
// it is shown the widget takes it under its own object, fits and centres it, and runs what scripts asked for in the
// meantime. Recycled or destroyed, the widget hands the skeleton back to its group to be hidden. With the auto idle on,
// after a quiet interval it plays "idle_special" once and then loops "idle_usual".
class UISpine final : public Runtime::Behaviour {
 public:
  static constexpr const char* SpineEntityGroup = "UISpine";

  // Shows the skeleton at that path; one of the same path that is shown already only runs the callback.
  void Load(const std::string& path, Runtime::Action onLoadSucc = {});
  // Now, or once the skeleton is shown. A one-shot holds back the auto idle until it completes.
  void Play(const std::string& animName, bool loop = false, bool forceReplay = false, Runtime::Action onComplete = {});
  void SetScale(Runtime::Vector3 scale);
  void SetAutoPlayIdleSp(bool needPlay, float interval = 0);
  // Lets go of the skeleton and forgets the load.
  void Recycle();

  Runtime::Handle<SpineEntity> Spine() const { return m_Spine; }
  int EntityId() const { return m_EntityId; }
  const std::string& Path() const { return m_Path; }
  bool IsPlaying() const { return m_IsPlaying; }

 private:
  REFLECTED(UISpine);
  using PendingAction = Runtime::Callback<void(Runtime::Handle<SpineEntity>)>;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  static Runtime::Handle<Framework::EntityComponent> EntityMgr();
  static Runtime::Handle<Framework::EventComponent> EventMgr();
  void OnShowEntitySuccess(const Framework::ShowEntitySuccessEventArgs& shown);
  void TakeShown(Runtime::Handle<Framework::Entity> entity);
  void AutoScale();
  void Align();
  static void ReleaseOrphan(Runtime::Handle<Framework::Entity> entity);

  bool m_AutoScaleToFit = false;
  bool m_AutoAlign = true;
  std::string m_Path;
  Runtime::Handle<SpineEntity> m_Spine;
  static inline Runtime::Handle<Framework::EntityComponent> s_EntityMgr;
  static inline Runtime::Handle<Framework::EventComponent> s_EventMgr;
  std::deque<PendingAction> m_PendingActions;
  Runtime::Handle<Runtime::RectTransform> m_RectTansform;
  int m_EntityId = 0;
  int m_AbandonedEntityId = 0;
  Runtime::Action m_OnLoadSucc;
  bool m_IsPlaying = false;
  bool m_AutoPlayIdleSp = false;
  float m_AutoPlayInterval = 0;
  float m_AutoPlayAccumulation = 0;
};

}  // namespace Engine
