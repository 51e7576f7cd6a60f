#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/event_args.h"
#include "framework/forms/ui_group.h"
#include "framework/pools/object_pool.h"

namespace Runtime {
class Camera;
}

namespace Framework {

struct OpenUIFormSuccessEventArgs : EventArgsOf<OpenUIFormSuccessEventArgs> {
  Runtime::Handle<UIForm> uiForm;
  int serialId = 0;  // the form's own is gone if it has been closed meanwhile
  float duration = 0;
  Runtime::Value userData;
};

struct OpenUIFormFailureEventArgs : EventArgsOf<OpenUIFormFailureEventArgs> {
  int serialId = 0;
  std::string uiFormAssetName;
  std::string uiGroupName;
  std::string errorMessage;
  Runtime::Value userData;
};

// Places the instance of a form in its group. The scene may name a subclass (see base/helper.h).
class DefaultUIFormHelper {
 public:
  virtual ~DefaultUIFormHelper() = default;

  virtual Runtime::Handle<UIForm> CreateUIForm(Runtime::GameObject& instance, UIGroup& group,
                                               const Runtime::Value& userData);
};

// Loads forms, keeps them in their groups and pools their instances.
class UIComponent final : public FrameworkComponent {
 public:
  struct GroupSettings {
    std::string name;
    int depth = 0;
  };

  // Under which the groups' layers are made: its own transform unless the scene names another.
  Runtime::Handle<Runtime::Transform> InstanceRoot() const { return m_InstanceRoot ? m_InstanceRoot : GetTransform(); }
  Runtime::Handle<Runtime::Camera> UICamera() const { return m_UICamera; }
  Runtime::Handle<ObjectPool> InstancePool();

  // False when the name is taken.
  bool AddUIGroup(const std::string& name, int depth = 0);
  Runtime::Handle<UIGroup> GetUIGroup(std::string_view name) const;
  bool HasUIGroup(std::string_view name) const { return bool(GetUIGroup(name)); }
  const std::vector<Runtime::Handle<UIGroup>>& GetAllUIGroups() const { return m_Groups; }
  int UIGroupCount() const { return static_cast<int>(m_Groups.size()); }

  // Answers the next serial id. The form opens in a later frame, even from the pool, and one of the two events says
  // how that went. Throws for an empty name and an unknown group.
  int OpenUIForm(const std::string& assetName, const std::string& groupName, int priority = 0,
                 bool pauseCoveredUIForm = false, Runtime::Value userData = {});
  // One that is still loading never opens, and fires no event. Throws when it is neither loaded nor loading.
  void CloseUIForm(int serialId, const Runtime::Value& userData = {});
  void CloseAllLoadedUIForms(const Runtime::Value& userData = {});
  void CloseAllLoadingUIForms() { m_Loading.clear(); }
  // To the top of its group.
  void RefocusUIForm(UIForm& form, const Runtime::Value& userData = {});

  // Among the loaded forms.
  std::vector<Runtime::Handle<UIForm>> GetAllLoadedUIForms() const;
  std::vector<Runtime::Handle<UIForm>> GetUIForms(std::string_view assetName) const;
  Runtime::Handle<UIForm> GetUIForm(int serialId) const;
  Runtime::Handle<UIForm> GetUIForm(std::string_view assetName) const;
  bool HasUIForm(int serialId) const { return bool(GetUIForm(serialId)); }
  bool HasUIForm(std::string_view assetName) const { return bool(GetUIForm(assetName)); }
  bool IsValidUIForm(Runtime::Handle<UIForm> form) const { return form && HasUIForm(form->SerialId()); }

  bool IsLoadingUIForm(int serialId) const { return m_Loading.contains(serialId); }
  bool IsLoadingUIForm(std::string_view assetName) const;
  std::vector<int> GetAllLoadingUIFormSerialIds() const;

  void SetUIFormInstanceLocked(Runtime::GameObject& instance, bool locked) {
    InstancePool()->SetLocked(&instance, locked);
  }
  void SetUIFormInstancePriority(Runtime::GameObject& instance, int priority) {
    InstancePool()->SetPriority(&instance, priority);
  }

 private:
  REFLECTED(UIComponent);

  struct Request {
    std::string assetName;
    Runtime::Handle<UIGroup> group;
    bool pausesCovered;
    Runtime::Value userData;
  };

  void Awake() override;
  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override;

  void OnLoaded(int serialId, const Runtime::Value& asset, float duration);
  Runtime::Handle<UIForm> MakeForm(const Request& request, const Runtime::Value& asset);
  void Open(UIForm& form, int serialId, const Request& request, float duration);
  void Fail(int serialId, std::string message);
  void Close(UIForm& form, const Runtime::Value& userData);

  Runtime::Handle<Runtime::Transform> m_InstanceRoot;
  Runtime::Handle<Runtime::Camera> m_UICamera;
  std::string m_UIFormHelperTypeName;
  std::string m_UIGroupHelperTypeName;
  std::vector<GroupSettings> m_UIGroups;
  ObjectPool::Settings m_InstancePool{.capacity = 16, .expireTime = 60};

  std::shared_ptr<DefaultUIFormHelper> m_FormHelper = std::make_shared<DefaultUIFormHelper>();
  Runtime::Handle<ObjectPool> m_Pool;
  std::vector<Runtime::Handle<UIGroup>> m_Groups;
  std::map<int, Request> m_Loading;
  std::vector<Runtime::Handle<UIForm>> m_Closed;
  int m_LastSerialId = 0;
};

}  // namespace Framework
