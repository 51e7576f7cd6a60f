/*
 * Connects a form in a group with the logic component on the same object. UIForm keeps the id,
 * depth and the paused and covered flags, and passes each change on to the logic through Forward.
 * UIFormLogic keeps its own available and visible flags, which opening and closing switch.
 */
#include "framework/forms/ui_form.h"

#include "framework/base/log.h"
#include "framework/forms/ui_group.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

Handle<UIForm> UIFormLogic::GetUIForm() const { return GetComponent<UIForm>(); }

void UIFormLogic::SetVisible(bool visible) {
  if (!m_Available) return Log::Warning("UI form '{}' is not available.", Name());
  // The actual switch runs only when the value changes, so repeated calls cost nothing.
  if (std::exchange(m_Visible, visible) != visible) InternalSetVisible(visible);
}

void UIFormLogic::OnOpen(const Value&) {
  // Has to come first, as SetVisible refuses while the logic is not available. OnClose goes the
  // other way round for the same reason.
  m_Available = true;
  SetVisible(true);
}

void UIFormLogic::OnClose(bool, const Value&) {
  if (m_Available) SetVisible(false);
  m_Available = false;
}

template <class... Parameters, class... Arguments>
void UIForm::Forward(std::string_view name, void (UIFormLogic::*hook)(Parameters...), const Arguments&... arguments) {
  // An exception from a hook ends here in the log, so the caller's remaining steps, such as
  // leaving the group or queueing for the pool, still run.
  try {
    if (m_Logic) ((*m_Logic).*hook)(arguments...);
  } catch (const std::exception& error) {
    Log::Error("UI form '[{}]{}' {} with exception '{}'.", m_SerialId, m_AssetName, name, error.what());
  }
}

void UIForm::OnInit(const Value& userData) {
  // Reset on each opening, so that the first SetPaused(false) and SetCovered(false) count as
  // changes and call OnResume and OnReveal.
  m_Paused = m_Covered = true;
  // An instance from the pool keeps its logic, whose OnInit therefore runs once per instance and
  // not once per opening.
  if (m_Logic) return;
  m_Logic = GetComponent<UIFormLogic>();
  if (!m_Logic) Log::Error("UI form '{}' can not get UI form logic.", m_AssetName);
  Forward("OnInit", &UIFormLogic::OnInit, userData);
}

void UIForm::OnOpen(const Value& userData) {
  // Without a logic nobody else would show the object; OnClose hides it in the same case.
  if (!m_Logic && GetGameObject()) GetGameObject()->SetActive(true);
  Forward("OnOpen", &UIFormLogic::OnOpen, userData);
}

void UIForm::OnReopen(const Value& userData) { Forward("OnReopen", &UIFormLogic::OnReopen, userData); }

void UIForm::OnClose(bool isShutdown, const Value& userData) {
  Forward("OnClose", &UIFormLogic::OnClose, isShutdown, userData);
  // Even when the logic failed, or there is none, a closed form does not stay on the screen.
  if (m_Logic && m_Logic->Available()) m_Logic->UIFormLogic::OnClose(isShutdown, userData);
  if (!m_Logic && GetGameObject()) GetGameObject()->SetActive(false);
}

void UIForm::OnRecycle() {
  Forward("OnRecycle", &UIFormLogic::OnRecycle);
  // Cleared after the hook, so the logic can still read its id in OnRecycle.
  m_SerialId = m_DepthInGroup = 0;
}

void UIForm::OnRefocus(const Value& userData) { Forward("OnRefocus", &UIFormLogic::OnRefocus, userData); }

void UIForm::OnUpdate(float seconds, float realSeconds) {
  Forward("OnUpdate", &UIFormLogic::OnUpdate, seconds, realSeconds);
}

void UIForm::OnDepthChanged(int groupDepth, int depthInGroup) {
  m_DepthInGroup = depthInGroup;
  Forward("OnDepthChanged", &UIFormLogic::OnDepthChanged, groupDepth, depthInGroup);
}

void UIForm::SetPaused(bool paused) {
  // Setting the same state again calls no hook, so pauses don't nest: one SetPaused(false) ends
  // any number of SetPaused(true).
  if (std::exchange(m_Paused, paused) == paused) return;
  paused ? Forward("OnPause", &UIFormLogic::OnPause) : Forward("OnResume", &UIFormLogic::OnResume);
}

void UIForm::SetCovered(bool covered, Handle<UIForm> coverBy) {
  if (std::exchange(m_Covered, covered) == covered) return;
  covered ? Forward("OnCover", &UIFormLogic::OnCover, coverBy) : Forward("OnReveal", &UIFormLogic::OnReveal);
}

REFLECT(UIFormLogic, type) {
  type.Property("UIForm", &UIFormLogic::GetUIForm);
  type.Property("Available", &UIFormLogic::Available);
  type.Property("Visible", &UIFormLogic::Visible, &UIFormLogic::SetVisible);
}

REFLECT(UIForm, type) {
  type.Property("SerialId", &UIForm::SerialId);
  type.Property("UIFormAssetName", &UIForm::UIFormAssetName);
  type.Property("UIGroup", &UIForm::GetUIGroup);
  type.Property("DepthInUIGroup", &UIForm::DepthInUIGroup);
  type.Property("PauseCoveredUIForm", &UIForm::PauseCoveredUIForm);
  type.Property("Logic", &UIForm::Logic);
}

}  // namespace Framework
