/*
 * Keeps a group's forms in a pile, newest at the front, and tells each one its depth and whether
 * it is covered or paused. Changes of depth or pause end in Refresh, which walks the pile from the
 * top down. PutOnTop and Remove change only the list, so their caller has to refresh afterwards.
 */
#include "framework/forms/ui_group.h"

#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

UIGroup::UIGroup(std::string name, int depth, UIGroupHelperBase& helper) : m_Helper(&helper), m_Depth(depth) {
  SetName(std::move(name));
  // Told here because SetDepth does nothing when the depth stays the same.
  helper.SetDepth(depth);
}

void UIGroup::SetDepth(int depth) {
  if (std::exchange(m_Depth, depth) == depth) return;
  m_Helper->SetDepth(depth);
  Refresh();
}

void UIGroup::SetPause(bool pause) {
  if (std::exchange(m_Pause, pause) != pause) Refresh();
}

std::vector<Handle<UIForm>> UIGroup::GetAllUIForms() const {
  // A script may have destroyed one.
  std::vector<Handle<UIForm>> forms = m_Forms;
  std::erase_if(forms, [](const Handle<UIForm>& form) { return !form; });
  return forms;
}

Handle<UIForm> UIGroup::CurrentUIForm() const {
  const auto forms = GetAllUIForms();
  return forms.empty() ? nullptr : forms.front();
}

void UIGroup::PutOnTop(UIForm& form) {
  // Removed first, so that a form already in the pile moves up instead of standing there twice.
  Remove(form);
  m_Forms.emplace(m_Forms.begin(), &form);
}

bool UIGroup::Remove(UIForm& form) {
  m_Forms = GetAllUIForms();
  return std::erase(m_Forms, Handle(&form)) > 0;
}

// With three forms the depths go out as 3, 2, 1. The top form is resumed and uncovered, and those
// below are covered by it. Below a form that pauses what it covers, the rest are covered by null
// and paused, as the whole pile is in a paused group.
void UIGroup::Refresh() {
  // A hook that opens or closes a form starts a refresh of its own, after which this one has nothing left to say.
  const unsigned refresh = ++m_Refreshes;
  const auto forms = GetAllUIForms();
  const Handle<UIForm> top = m_Pause ? nullptr : CurrentUIForm();
  int depth = static_cast<int>(forms.size());
  bool pause = m_Pause;
  bool cover = false;
  for (const Handle<UIForm>& form : forms) {
    // Asked before each call, since the last hook may have destroyed the form.
    const auto goesOn = [&] { return form && refresh == m_Refreshes; };
    if (goesOn()) form->OnDepthChanged(m_Depth, depth--);
    if (pause) {
      if (goesOn()) form->SetCovered(true, nullptr);
      if (goesOn()) form->SetPaused(true);
    } else {
      if (goesOn()) form->SetPaused(false);
      if (goesOn()) form->SetCovered(std::exchange(cover, true), top);
      pause = form && form->PauseCoveredUIForm();
    }
  }
}

void UIGroup::Update(float seconds, float realSeconds) {
  // A form that has been destroyed rather than closed no longer covers the others.
  if (std::erase_if(m_Forms, [](const Handle<UIForm>& form) { return !form; }) > 0) Refresh();
  for (const Handle<UIForm>& form : GetAllUIForms()) {
    // Read at each form's turn, so a form that an earlier one has just paused is skipped.
    if (form && !form->m_Paused) form->OnUpdate(seconds, realSeconds);
  }
}

REFLECT(UIGroupHelperBase, type) {}

REFLECT(UIGroup, type) {
  type.Property("Depth", &UIGroup::Depth, &UIGroup::SetDepth);
  type.Property("Pause", &UIGroup::Pause, &UIGroup::SetPause);
  type.Property("Helper", &UIGroup::Helper);
  type.Property("UIFormCount", &UIGroup::UIFormCount);
  type.Property("CurrentUIForm", &UIGroup::CurrentUIForm);
  type.Method("GetAllUIForms", &UIGroup::GetAllUIForms);
}

}  // namespace Framework
