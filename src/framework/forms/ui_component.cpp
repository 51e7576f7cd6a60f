/*
 * Opens forms asynchronously, keeps them in groups and hands closed ones back to a pool. An open
 * request waits in m_Loading under its serial id until the load answers; taking it out of that map
 * is what cancels, fails or completes it. A closed form leaves its group at once but waits in
 * m_Closed until the next module update recycles it. A group has to exist before a form can be
 * opened in it.
 */
#include "framework/forms/ui_component.h"

#include <algorithm>

#include "framework/base/entry.h"
#include "framework/base/helper.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/pools/instance_pool.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/scene/rect_transform.h"

namespace Framework {

using namespace Runtime;

Handle<UIForm> DefaultUIFormHelper::CreateUIForm(GameObject& instance, UIGroup& group, const Value&) {
  instance.GetTransform()->SetParent(group.Helper()->GetTransform(), false);
  instance.GetTransform()->SetAsLastSibling();
  // An instance that comes back from the pool may still have its UIForm, which is then used again.
  return instance.GetOrAddComponent<UIForm>();
}

void UIComponent::Awake() {
  FrameworkComponent::Awake();
  if (!m_UIFormHelperTypeName.empty()) m_FormHelper = CreateHelper<DefaultUIFormHelper>(m_UIFormHelperTypeName);
  for (const auto& [name, depth] : m_UIGroups) {
    // A name listed twice only logs a warning; an empty name or an unknown group helper type
    // throws and ends the loop.
    if (!AddUIGroup(name, depth)) Log::Warning("Add UI group '{}' failure.", name);
  }
}

void UIComponent::OnModuleUpdate(float seconds, float realSeconds) {
  // The list is emptied before the loop, so a form closed by a hook in here waits for the next
  // update instead of changing the list being walked.
  for (const Handle<UIForm>& form : std::exchange(m_Closed, {})) {
    if (form) form->OnRecycle();
    // Checked again because OnRecycle runs the form's logic, which may destroy the form.
    if (form) InstancePool()->Unspawn(form->GetGameObject());
  }
  // Walks a copy, since an update may add a group and so move the vector's storage.
  for (const Handle<UIGroup>& group : std::vector(m_Groups)) {
    if (group) group->Update(seconds, realSeconds);
  }
}

void UIComponent::OnShutdown() {
  // Dropping the requests first means that a load which still finishes finds no id, and OnLoaded
  // unloads its asset.
  CloseAllLoadingUIForms();
  CloseAllLoadedUIForms();
}

Handle<ObjectPool> UIComponent::InstancePool() {
  // Made on first use, so the pool settings are read at that moment and not in Awake.
  if (!m_Pool) m_Pool = Entry::Require<ObjectPoolComponent>()->CreateObjectPool("UI Instance Pool", m_InstancePool);
  return m_Pool;
}

// ---- Groups ----

bool UIComponent::AddUIGroup(const std::string& name, int depth) {
  if (name.empty()) throw Error("UI group name is invalid.");
  if (HasUIGroup(name)) return false;
  // An empty type name selects the base helper. An unknown one throws before the layer object is
  // made, so nothing is left behind.
  const Type* helper =
      m_UIGroupHelperTypeName.empty() ? &TypeOf<UIGroupHelperBase>() : Type::Find(m_UIGroupHelperTypeName);
  if (!helper) throw Error("There is no UI group helper named '{}'.", m_UIGroupHelperTypeName);

  const auto layer = GameObject::MakeRect("UI Group - " + name, InstanceRoot());
  layer->SetLayer(Layers::kUI);
  layer->GetRectTransform()->Stretch();
  // The helper lives on the layer object, and its transform becomes the parent of the group's
  // forms.
  m_Groups.push_back(Create<UIGroup>(name, depth, *layer->AddComponent(*helper).As<UIGroupHelperBase>()));
  return true;
}

Handle<UIGroup> UIComponent::GetUIGroup(std::string_view name) const {
  // Handles of destroyed groups are passed over, so their names count as free again.
  const auto found =
      std::ranges::find_if(m_Groups, [name](const auto& group) { return group && group->Name() == name; });
  return found == m_Groups.end() ? nullptr : *found;
}

// ---- Opening ----

int UIComponent::OpenUIForm(const std::string& assetName, const std::string& groupName, int priority,
                            bool pauseCoveredUIForm, Value userData) {
  // This refuses an empty name as well. Both checks come before the id is taken, so a refused call
  // uses up no id and fires no event.
  if (!assetName.starts_with("Assets/")) throw Error("UI form asset name is invalid.");
  if (!HasUIGroup(groupName)) throw Error("UI group '{}' is not exist.", groupName);
  const auto resources = Entry::Require<ResourceComponent>();

  // Counts up before use, so the first id is 1 and 0 is left for a form that has been recycled.
  const int serialId = ++m_LastSerialId;
  // Stored before the load starts, so that a callback finds the request however soon it comes.
  m_Loading[serialId] = {assetName, GetUIGroup(groupName), pauseCoveredUIForm, std::move(userData)};
  const auto onSuccess = [this, serialId](const std::string&, const Value& asset, float duration, const Value&) {
    OnLoaded(serialId, asset, duration);
  };
  const auto onFailure = [this, serialId](const std::string&, LoadResourceStatus, const std::string& error,
                                          const Value&) { Fail(serialId, error); };
  resources->LoadAsset(assetName, priority, {{this, onSuccess}, {this, onFailure}});
  return serialId;
}

void UIComponent::OnLoaded(int serialId, const Value& asset, float duration) {
  // The request was closed while the asset loaded: the asset is given back and no form is made.
  if (!IsLoadingUIForm(serialId)) return Entry::Require<ResourceComponent>()->UnloadAsset(asset);
  // A copy, because code that wakes with the instance may close this id and erase the entry while
  // the request is still needed.
  const Request request = m_Loading.at(serialId);
  Handle<UIForm> form;
  try {
    form = MakeForm(request, asset);
  } catch (const std::exception& error) {
    return Fail(serialId, error.what());
  }
  // It counts as loading until it is in its group, and what woke with it may have closed it.
  form->m_SerialId = serialId;
  // Filled in before OnInit, so the logic can already read its asset name and group there.
  form->m_AssetName = request.assetName;
  form->m_Group = request.group;
  form->m_PausesCovered = request.pausesCovered;
  if (IsLoadingUIForm(serialId)) form->OnInit(request.userData);
  // OnInit runs the form's logic, which may have destroyed the form. Fail stays silent if the
  // request was closed as well.
  if (!form) return Fail(serialId, "The form destroyed itself as it began.");
  // The erase also tells whether the form is still wanted: 1 means it opens now, 0 means it was
  // closed while it was being made.
  if (m_Loading.erase(serialId) > 0) return Open(*form, serialId, request, duration);
  // This form never joined its group, so Close can't handle it. It is hidden and queued here, and
  // gets OnRecycle without OnOpen or OnClose.
  form->GetGameObject()->SetActive(false);
  m_Closed.push_back(form);
}

Handle<UIForm> UIComponent::MakeForm(const Request& request, const Value& asset) {
  const auto instance =
      SpawnInstance(*InstancePool(), request.assetName, asset, request.group->Helper()->GetTransform());
  Handle<UIForm> form;
  // Destroys the spawned instance when the helper throws or answers no form, since nothing else
  // would hold it then.
  const ScopeExit discarding([&] {
    if (!form) Destroy(instance);
  });
  form = m_FormHelper->CreateUIForm(*instance, *request.group, request.userData);
  if (!form) throw Error("Can not create UI form in UI form helper.");
  return form;
}

void UIComponent::Open(UIForm& form, int serialId, const Request& request, float duration) {
  // The form joins its group before OnOpen, so that the hook can find or close it by its id.
  request.group->PutOnTop(form);
  form.OnOpen(request.userData);
  request.group->Refresh();

  // Sent even if OnOpen closed the form or threw: the form catches and logs its logic's
  // exceptions, so this event doesn't prove that the hook succeeded.
  const auto event = std::make_shared<OpenUIFormSuccessEventArgs>();
  event->uiForm = &form;
  event->serialId = serialId;
  event->duration = duration;
  event->userData = request.userData;
  FireEvent(this, event);
}

void UIComponent::Fail(int serialId, std::string message) {
  // Taking the request out first makes a failure count once, and listeners already see the id as
  // no longer loading. An id closed earlier gives an empty node and no event.
  const auto entry = m_Loading.extract(serialId);
  if (!entry) return;
  const Request& request = entry.mapped();
  Log::Warning("Open UI form failure, asset name '{}', error message '{}'.", request.assetName, message);

  const auto event = std::make_shared<OpenUIFormFailureEventArgs>();
  event->serialId = serialId;
  event->uiFormAssetName = request.assetName;
  event->uiGroupName = request.group->Name();
  event->errorMessage = std::move(message);
  event->userData = request.userData;
  FireEvent(this, event);
}

// ---- Closing ----

void UIComponent::CloseUIForm(int serialId, const Value& userData) {
  // The user data goes unused here, as there is no form yet to receive it.
  if (m_Loading.erase(serialId) > 0) return;
  const auto form = GetUIForm(serialId);
  if (!form) throw Error("Can not find UI form '{}'.", serialId);
  Close(*form, userData);
}

void UIComponent::CloseAllLoadedUIForms(const Value& userData) {
  // The list is a fresh copy, so Close may take forms out of their groups during the loop. A hook
  // may destroy a later form, hence the check.
  for (const Handle<UIForm>& form : GetAllLoadedUIForms()) {
    if (form) Close(*form, userData);
  }
}

void UIComponent::Close(UIForm& form, const Value& userData) {
  const Handle<UIGroup> group = form.GetUIGroup();
  // False when the form has already left its group, so a second close from within its own hooks
  // neither repeats them nor queues the form twice.
  if (!group->Remove(form)) return;
  // The logic hears OnCover, OnPause and OnClose in that order; a form that was already covered or
  // paused skips that hook.
  form.SetCovered(true, nullptr);
  form.SetPaused(true);
  form.OnClose(IsShutDown(), userData);
  group->Refresh();
  // Queued rather than recycled here, because the call may come from one of the form's own hooks.
  m_Closed.emplace_back(&form);
}

void UIComponent::RefocusUIForm(UIForm& form, const Value& userData) {
  // A recycled form has id 0 and one just closed is in no group, so both are refused.
  if (!IsValidUIForm(&form)) throw Error("UI form is invalid.");
  form.GetUIGroup()->PutOnTop(form);
  form.GetUIGroup()->Refresh();
  form.OnRefocus(userData);
}

// ---- Looking up ----

std::vector<Handle<UIForm>> UIComponent::GetAllLoadedUIForms() const {
  std::vector<Handle<UIForm>> forms;
  for (const Handle<UIGroup>& group : m_Groups) {
    if (group) std::ranges::copy(group->GetAllUIForms(), std::back_inserter(forms));
  }
  return forms;
}

std::vector<Handle<UIForm>> UIComponent::GetUIForms(std::string_view assetName) const {
  auto forms = GetAllLoadedUIForms();
  std::erase_if(forms, [assetName](const Handle<UIForm>& form) { return form->UIFormAssetName() != assetName; });
  return forms;
}

Handle<UIForm> UIComponent::GetUIForm(int serialId) const {
  const auto forms = GetAllLoadedUIForms();
  const auto found = std::ranges::find(forms, serialId, &UIForm::SerialId);
  return found == forms.end() ? nullptr : *found;
}

Handle<UIForm> UIComponent::GetUIForm(std::string_view assetName) const {
  const auto forms = GetUIForms(assetName);
  // Several forms may share an asset; the first in the order of the groups is answered.
  return forms.empty() ? nullptr : forms.front();
}

bool UIComponent::IsLoadingUIForm(std::string_view assetName) const {
  return std::ranges::any_of(m_Loading, [assetName](const auto& entry) { return entry.second.assetName == assetName; });
}

std::vector<int> UIComponent::GetAllLoadingUIFormSerialIds() const {
  std::vector<int> serialIds;
  // The map is sorted by id, so the ids come out in the order the forms were asked for.
  for (const auto& [serialId, request] : m_Loading) serialIds.push_back(serialId);
  return serialIds;
}

REFLECT(OpenUIFormSuccessEventArgs, type) {
  using Self = OpenUIFormSuccessEventArgs;
  type.StaticProperty("EventId", &Self::EventId);
  type.ReadOnly("UIForm", &Self::uiForm);
  type.ReadOnly("SerialId", &Self::serialId);
  type.ReadOnly("Duration", &Self::duration);
  type.ReadOnly("UserData", &Self::userData);
}

REFLECT(OpenUIFormFailureEventArgs, type) {
  using Self = OpenUIFormFailureEventArgs;
  type.StaticProperty("EventId", &Self::EventId);
  type.ReadOnly("SerialId", &Self::serialId);
  type.ReadOnly("UIFormAssetName", &Self::uiFormAssetName);
  type.ReadOnly("UIGroupName", &Self::uiGroupName);
  type.ReadOnly("ErrorMessage", &Self::errorMessage);
  type.ReadOnly("UserData", &Self::userData);
}

REFLECT(UIComponent::GroupSettings, type) {
  type.Saved("Name", &UIComponent::GroupSettings::name);
  type.Saved("Depth", &UIComponent::GroupSettings::depth);
}

REFLECT(UIComponent, type) {
  using Self = UIComponent;
  type.Saved("m_InstanceRoot", &Self::m_InstanceRoot);
  type.Saved("m_UICamera", &Self::m_UICamera);
  type.Saved("m_UIFormHelperTypeName", &Self::m_UIFormHelperTypeName);
  type.Saved("m_UIGroupHelperTypeName", &Self::m_UIGroupHelperTypeName);
  type.Saved("m_UIGroups", &Self::m_UIGroups);
  type.Saved("m_InstancePool", &Self::m_InstancePool);

  type.Property("InstanceRoot", &Self::InstanceRoot);
  type.Property("UICamera", &Self::UICamera);
  type.Property("InstancePool", &Self::InstancePool);
  type.Property("UIGroupCount", &Self::UIGroupCount);
  // A member pointer carries no default arguments, so Defaults repeats those of the header; change
  // both together.
  type.Method("AddUIGroup", &Self::AddUIGroup, Defaults(0));
  type.Method("GetUIGroup", &Self::GetUIGroup);
  type.Method("HasUIGroup", &Self::HasUIGroup);
  type.Method("GetAllUIGroups", &Self::GetAllUIGroups);
  type.Method("OpenUIForm", &Self::OpenUIForm, Defaults(0, false, nullptr));
  type.Method("CloseUIForm", &Self::CloseUIForm);
  type.Method("CloseAllLoadedUIForms", &Self::CloseAllLoadedUIForms);
  type.Method("CloseAllLoadingUIForms", &Self::CloseAllLoadingUIForms);
  type.Method("RefocusUIForm", &Self::RefocusUIForm);
  type.Method("GetAllLoadedUIForms", &Self::GetAllLoadedUIForms);
  type.Method("GetUIForms", &Self::GetUIForms);
  // The name alone is ambiguous between the two overloads, so each is picked by its parameter
  // type.
  type.Method("GetUIForm", Overloaded<int>(&Self::GetUIForm));
  type.Method("GetUIForm", Overloaded<std::string_view>(&Self::GetUIForm));
  type.Method("HasUIForm", Overloaded<int>(&Self::HasUIForm));
  type.Method("HasUIForm", Overloaded<std::string_view>(&Self::HasUIForm));
  type.Method("IsValidUIForm", &Self::IsValidUIForm);
  type.Method("IsLoadingUIForm", Overloaded<int>(&Self::IsLoadingUIForm));
  type.Method("IsLoadingUIForm", Overloaded<std::string_view>(&Self::IsLoadingUIForm));
  type.Method("GetAllLoadingUIFormSerialIds", &Self::GetAllLoadingUIFormSerialIds);
  type.Method("SetUIFormInstanceLocked", &Self::SetUIFormInstanceLocked);
  type.Method("SetUIFormInstancePriority", &Self::SetUIFormInstancePriority);
}

}  // namespace Framework
