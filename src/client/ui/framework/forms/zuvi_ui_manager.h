#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/game_enums.h"
#include "framework/forms/ui_component.h"
#include "runtime/lua/reference.h"

namespace GamePlay {

// The record of one open request. Read as a copy, and written back by its place in the stack.
struct ZuviUIData {
  std::string Assest;
  int SerialId = 0;
  ProcedureType Type = ProcedureType::System;
  Runtime::Value UserData;
  std::string UiGroupName;
  int Priority = 0;
  bool PauseCoveredUIForm = false;
};

// The one way in which the game opens and closes forms. Over the framework's UI component it keeps a stack of records
// for each procedure, the oldest first. Closing a page of the Main stack returns to the page below, which is reopened
// while it is still open and reloaded from its record otherwise; forms of the groups "System", "Error" and "Guide" go
// on the System stack in every procedure. Opening a page in the Main procedure shows the loading overlay until it has
// opened.
//
// There is one instance, made on first use and dropped by ClearAll at a restart; GameMain.UI holds it.
class ZuviUIManager final : public Runtime::Object {
 public:
  using Stack = std::vector<ZuviUIData>;
  using Form = Runtime::Handle<Framework::UIForm>;
  using Value = Runtime::Value;

  static constexpr int DefaultPriority = 0;
  static const std::set<std::string, std::less<>> SystemUIGroupNames;

  static Runtime::Handle<ZuviUIManager> Instance();
  // Open forms stay as they are.
  static void ClearAll();

  // ---- What the manager adds: a stack of records for each procedure ----

  // Each answers the serial id. The framework's errors for a bad asset name or group reach the caller.
  //
  // `hiddenMainScene`, like SetShowMainScene, is accepted for the scripts that pass it and does nothing: no form hides
  // the main scene.
  int OpenUIForm(const std::string& asset, const std::string& group, Value userData = {}, bool hiddenMainScene = false);
  int OpenUIForm(const std::string& asset, const std::string& group, int priority, Value userData = {},
                 bool hiddenMainScene = false);
  int OpenUIForm(const std::string& asset, const std::string& group, bool pauseCoveredUIForm, Value userData = {},
                 bool hiddenMainScene = false);
  int OpenUIForm(const std::string& asset, const std::string& group, int priority, bool pauseCoveredUIForm,
                 Value userData = {}, bool hiddenMainScene = false);
  void SetShowMainScene(bool) {}

  // With the stack discipline: the record goes, and in the Main procedure the page below comes back.
  void CloseUIForm(int serialId, const Value& userData = {});
  void CloseUIForm(Form form, const Value& userData = {});
  // The records stay.
  void CloseUIFormIfOpen(int serialId, const Value& userData = {});
  void CloseAllLoadedUIForms(ProcedureType procedureType, bool clearData = true);
  void CloseNowProcedureAllLoadedUIForms(bool clearData = true);

  void PopUIFormData(int serialId, ProcedureType procedureType);
  void PopMainPage();
  void PopToMainPage();
  // -1 when the form is not above the base pages.
  int PopToUIForm(const std::string& asset, const Value& userData);
  int OpenToUIForm(const std::string& asset, const std::string& group, const Value& userData);
  void ShowMainPage(Stack& stack, bool changedMark = false);
  void SaveUserData(int serialId, const Value& userData);

  ProcedureType GetProcedureType() const;
  ProcedureType GetProcedureType(int serialId) const;
  static bool IsProcedureTypeSystem(std::string_view groupName);
  bool IsProcedureTypeBattle() const { return GetProcedureType() == ProcedureType::Battle; }
  bool IsAlreadyOpenUI(ProcedureType procedureType) const;
  std::tuple<bool, Stack> TryGetProcedureStack(ProcedureType procedureType) const;
  // Loaded or still loading.
  bool HasUIForm(int serialId) const;

  void SetShowLoading(bool showLoading) { m_ShowLoading = showLoading; }
  bool ShowLoading() const { return m_ShowLoading; }
  void SetMainScene(Runtime::Handle<Runtime::Object> scene) { m_mainSceneObj = scene; }
  int UIMainCount() const { return m_UIMainCount; }
  void SetUIMainCount(int count) { m_UIMainCount = count; }
  int CurrentMainFormId() const { return m_uiFormID; }

  // ---- The framework's UI component, with nothing added ----

  Runtime::Handle<Framework::UIComponent> ZuviUI() const { return m_ZuviUI; }
  void SetZuviUI(Runtime::Handle<Framework::UIComponent> component) { m_ZuviUI = component; }
  Runtime::Handle<Runtime::Transform> Root() const { return m_ZuviUI->InstanceRoot(); }
  int UIGroupCount() const { return m_ZuviUI->UIGroupCount(); }
  Runtime::Handle<Runtime::Camera> UICamera() const { return m_ZuviUI->UICamera(); }
  bool HasUIGroup(std::string_view name) const { return m_ZuviUI->HasUIGroup(name); }
  Runtime::Handle<Framework::UIGroup> GetUIGroup(std::string_view name) const { return m_ZuviUI->GetUIGroup(name); }
  std::vector<Runtime::Handle<Framework::UIGroup>> GetAllUIGroups() const { return m_ZuviUI->GetAllUIGroups(); }
  void GetAllUIGroups(std::vector<Runtime::Handle<Framework::UIGroup>>& results) const;
  bool AddUIGroup(const std::string& name, int depth = 0) const { return m_ZuviUI->AddUIGroup(name, depth); }
  bool HasUIForm(std::string_view asset) const { return m_ZuviUI->HasUIForm(asset); }
  Form GetUIForm(int serialId) const { return m_ZuviUI->GetUIForm(serialId); }
  Form GetUIForm(std::string_view asset) const { return m_ZuviUI->GetUIForm(asset); }
  std::vector<Form> GetUIForms(std::string_view asset) const { return m_ZuviUI->GetUIForms(asset); }
  void GetUIForms(std::string_view asset, std::vector<Form>& results) const;
  std::vector<Form> GetAllLoadedUIForms() const { return m_ZuviUI->GetAllLoadedUIForms(); }
  void GetAllLoadedUIForms(std::vector<Form>& results) const;
  std::vector<int> GetAllLoadingUIFormSerialIds() const { return m_ZuviUI->GetAllLoadingUIFormSerialIds(); }
  void GetAllLoadingUIFormSerialIds(std::vector<int>& results) const;
  bool IsLoadingUIForm(int serialId) const { return m_ZuviUI->IsLoadingUIForm(serialId); }
  bool IsLoadingUIForm(std::string_view asset) const { return m_ZuviUI->IsLoadingUIForm(asset); }
  bool IsValidUIForm(Form form) const { return m_ZuviUI->IsValidUIForm(form); }
  void CloseAllLoadedUIForms(const Value& userData = {}) const { m_ZuviUI->CloseAllLoadedUIForms(userData); }
  void CloseAllLoadingUIForms() const { m_ZuviUI->CloseAllLoadingUIForms(); }
  void RefocusUIForm(Form form, const Value& userData = {}) const { m_ZuviUI->RefocusUIForm(*form, userData); }
  void SetUIFormInstanceLocked(Form form, bool locked) const;
  void SetUIFormInstancePriority(Form form, int priority) const;
  float InstanceAutoReleaseInterval() const { return PoolSettings().autoReleaseInterval; }
  void SetInstanceAutoReleaseInterval(float seconds) const;
  int InstanceCapacity() const { return PoolSettings().capacity; }
  void SetInstanceCapacity(int capacity) const;
  float InstanceExpireTime() const { return PoolSettings().expireTime; }
  void SetInstanceExpireTime(float seconds) const;
  int InstancePriority() const { return PoolSettings().priority; }
  void SetInstancePriority(int priority) const;

 private:
  REFLECTED(ZuviUIManager);

  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  explicit ZuviUIManager(Passkey);

 private:
  Stack* FindStack(ProcedureType type);
  const Stack* FindStack(ProcedureType type) const;
  // Closes it through the framework when it is loaded or loading; answers whether it was.
  bool CloseFormIfPresent(int serialId, const Value& userData = {});
  void HandleMainStackAfterClose(Stack& stack, bool changedMark, const Value& userData);
  void ReopenOrReloadUIForm(Stack& stack, size_t index, bool changedMark, const Value& userData = {});
  Value BuildReopenUserData(const Value& userData, bool changedMark) const;

  void OnOpenSuccess(const Framework::OpenUIFormSuccessEventArgs& event);
  void OnOpenFailure(const Framework::OpenUIFormFailureEventArgs& event);
  void ShowLoadingOverlay() const;
  void HideLoadingOverlay() const;

  const Framework::ObjectPool::Settings& PoolSettings() const;
  template <class Member>
  void SetPoolSetting(Member Framework::ObjectPool::Settings::* member, Member value) const;

  std::map<ProcedureType, Stack> m_ZuviUIDatas;
  int m_uiFormID = 0;
  Runtime::Handle<Runtime::Object> m_mainSceneObj;
  bool m_ShowLoading = true;
  int m_UIMainCount = 1;
  Runtime::Handle<Framework::UIComponent> m_ZuviUI;
};

}  // namespace GamePlay
