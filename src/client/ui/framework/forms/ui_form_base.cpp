/*
 * Gives a UI form its opening and closing: mask, blur, clips, opening sound and its place among
 * the other forms. OnOpen enters the form in two static registers, the open stack and the blur
 * stack, which the popup questions are answered from. CloseUIForm leaves them and plays the close
 * clip, then FinishClose asks the UI manager to close the form. OnClose cleans up, and SyncPopup
 * moves the remaining forms between the popup root and their UI groups and sets the blur to match.
 */
#include "client/ui/framework/forms/ui_form_base.h"

#include <algorithm>

#include "client/foundation/utils/timing.h"
#include "client/foundation/utils/ui.h"
#include "client/services/rendering/ui_blur_component.h"
#include "client/services/sound/sound.h"
#include "client/services/touch/long_pressable.h"
#include "client/shell/component_manager.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/forms/ui_manager.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "client/ui/framework/widgets/ui_safe_area_adapter.h"
#include "framework/base/entry.h"
#include "framework/base/log.h"
#include "framework/forms/ui_component.h"
#include "runtime/core/text.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;
using Framework::UIForm;

namespace {

// In order of opening, the latest at the back, each form at most once. Entries may be gone or
// inactive, so readers test for both.
std::list<Handle<UIFormBase>> s_Stack;
// The forms that count as popups: those that blur, and those that joined a popup already on top.
std::vector<Handle<UIFormBase>> s_BlurStack;

Handle<Framework::UIComponent> UIComponent() {
  static Handle<Framework::UIComponent> s_UIComponent;
  // Looked up again on each call until the component is found, and once more if the handle becomes
  // empty.
  if (!s_UIComponent) s_UIComponent = Framework::Entry::GetComponent<Framework::UIComponent>();
  return s_UIComponent;
}

// The popup blur of the GameMain slot; until start-up has filled the slots, the one that the scene holds.
void EnableBlur(bool enable) {
  static Handle<UIBlurComponent> s_UIBlur;
  if (GamePlay::GameMain::UIBlur) s_UIBlur = GamePlay::GameMain::UIBlur.Get();
  if (!s_UIBlur) s_UIBlur = ComponentManager::GetComponent<UIBlurComponent>();
  // The base never blurs world cameras away.
  if (s_UIBlur) s_UIBlur->Enable(enable, false);
}

// Masks cover the whole screen, across the insets that the UI groups keep clear.
void AdaptToScreen(GameObject& mask) {
  mask.GetOrAddComponent<UISafeAreaAdapter>()->SetSafeAreaMode(UISafeAreaAdapter::SafeAreaMode::Reverse);
}

bool InOpenStack(const UIFormBase& form) { return std::ranges::find(s_Stack, Handle(&form)) != s_Stack.end(); }
bool InBlurStack(const UIFormBase& form) { return std::ranges::find(s_BlurStack, Handle(&form)) != s_BlurStack.end(); }

// Gone: its object, or its framework form, has been destroyed.
bool IsGone(const Handle<UIFormBase>& form) { return !form || !form->GetUIForm(); }

Handle<Transform> PopupRoot() { return UIManager::Instance()->PopupRoot(); }

bool IsUnderPopupRoot(const UIFormBase& form) {
  const auto root = PopupRoot();
  return root && form.GetTransform()->Parent() == root;
}

void MakeLastChild(Transform& place) {
  const auto parent = place.Parent();
  // SetTopmost comes here on each update, so a place that is already last, such as index 3 of 4,
  // is left untouched.
  if (parent && place.SiblingIndex() != parent->ChildCount() - 1) place.SetAsLastSibling();
}

}  // namespace

UIFormBase::UIFormBase() = default;

bool UIFormBase::IsInPopUp() const { return InBlurStack(*this); }

bool UIFormBase::IsActive() const { return IsEnabled() && GetGameObject()->IsActiveInHierarchy(); }

std::vector<Handle<UIFormBase>> UIFormBase::OpenStack() { return {s_Stack.begin(), s_Stack.end()}; }
std::vector<Handle<UIFormBase>> UIFormBase::BlurStack() { return s_BlurStack; }

// ---- Opening and closing ----

void UIFormBase::OnOpen(const Value& userData) {
  UIFormLogic::OnOpen(userData);
  m_ClosingByMask = false;
  PruneStacks();

  if (m_ShowUIBlur) {
    MoveToPopupRoot();
    EnableBlur(true);
    CreateMask();
    if (!InBlurStack(*this)) s_BlurStack.emplace_back(this);
  } else if (m_ShowMask) {
    CreateMask();
  }
  // Comes before the form enters s_Stack, so that the top found there is the form beneath a newly
  // listed one and not the form itself.
  if (!s_Stack.empty() && m_AutoGroup) JoinPopup();
  if (UseOpenStack()) {
    // A form that is already listed keeps its old position.
    if (!InOpenStack(*this)) s_Stack.emplace_back(this);
    if (m_ShowUIBlur && IsUnderPopupRoot(*this)) GetTransform()->SetAsLastSibling();
  }
  // CreateMask has made a new panel without a click handler, so the setting is applied on each
  // opening.
  ApplyMaskClickToClose();

  // Reset before the clip is started: PlayAnimation completes at once on an inactive form that has
  // a clip, and a later reset would undo FinishOpenClip.
  m_OpenDone = false;
  PlayAnimation(OpenAnim, {this, &UIFormBase::FinishOpenClip});
  if (!m_SoundEffectOpen.empty()) m_OpenSoundSerialId = Sound::PlayUISound(m_SoundEffectOpen);
  m_Closing = false;
}

void UIFormBase::FinishOpenClip() {
  m_OpenDone = true;
  OnOpenDone();
}

void UIFormBase::JoinPopup() {
  const auto top = GetStackTop();
  // Only an active popup on top that has m_AutoBlur set draws this form in.
  if (!top || !InBlurStack(*top) || !top->m_AutoBlur) return;
  // A form with its own blur is already on the popup root, so it sends the other popups back to
  // their groups instead of joining them.
  if (m_ShowUIBlur) return RestoreOtherToUIGroup();
  MoveToPopupRoot();
  if (UseBlurStack() && !InBlurStack(*this)) s_BlurStack.emplace_back(this);
}

void UIFormBase::MoveToPopupRoot() {
  const auto root = PopupRoot();
  if (!root) return;
  GetTransform()->SetParent(root, true);
  GetTransform()->SetAsLastSibling();
}

void UIFormBase::RestoreOtherToUIGroup() {
  // Walks a copy, so a change to the register while forms are re-parented cannot invalidate the
  // loop.
  for (const Handle<UIFormBase>& form : std::vector(s_BlurStack)) {
    if (!IsGone(form) && form != Handle(this) && form->IsActive()) RestoreUIGroup(form->GetUIForm());
  }
}

void UIFormBase::CloseUIForm(bool immediately, const Value& userData) {
  // A second request during the close is ignored, so the clip does not restart and the first
  // request's user data stands. OnClose and OnOpen clear the flag.
  if (std::exchange(m_Closing, true)) return;
  if (immediately) {
    GamePlay::ZuviUIManager::Instance()->CloseUIForm(GetUIForm(), userData);
    return OnCloseDone();
  }
  // Done before the clip, so a form that is fading away no longer counts as the top form or as a
  // popup.
  LeaveStacks();
  m_ClosePending = true;
  m_CloseUserData = userData;
  PlayAnimation(CloseAnim, {this, &UIFormBase::FinishClose});
}

void UIFormBase::FinishClose() {
  // Once: the clip's end and a deactivation during the clip both lead here.
  if (!std::exchange(m_ClosePending, false)) return;
  // Moved out first, because the manager's close can lead to OnClose, which clears the field while
  // the data is still being passed on.
  const Value userData = std::exchange(m_CloseUserData, {});
  if (const auto form = GetUIForm()) GamePlay::ZuviUIManager::Instance()->CloseUIForm(form, userData);
  OnCloseDone();
}

void UIFormBase::OnDisable() {
  // The close clip's wait ends with the object's activity, but the close that it was for still has to happen.
  if (m_ClosePending) FinishClose();
}

void UIFormBase::OnClose(bool isShutdown, const Value& userData) {
  // The manager's close is under way: whatever hides the form now must not start another.
  m_ClosePending = false;
  m_CloseUserData = {};
  UIFormLogic::OnClose(isShutdown, userData);
  m_Closing = false;
  if (m_OpenSoundSerialId > 0) Sound::StopSound(std::exchange(m_OpenSoundSerialId, 0));
  DestroyMask();
  // At shutdown the other forms are not re-parented and the blur is not touched.
  if (isShutdown) return LeaveStacks();

  PruneStacks();
  RestoreUIGroup(GetUIForm());
  // Must be worked out before LeaveStacks. After a close with a clip the form has already left the
  // blur stack, so the two flags have to call for the resync.
  const bool resync = m_AutoGroup || m_ShowUIBlur || InBlurStack(*this);
  LeaveStacks();
  // Comes after LeaveStacks, so that only the remaining forms decide about the blur.
  if (resync) SyncPopup();
}

void UIFormBase::LeaveStacks() {
  s_Stack.remove(Handle(this));
  std::erase(s_BlurStack, Handle(this));
}

void UIFormBase::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
  // Repeated on each update, since a form opened later may have been placed above this one.
  if (m_Topmost) SetTopmost();
}

// ---- The mask ----

void UIFormBase::CreateMask() {
  // Removes the mask of an earlier opening, so a reopened form does not carry two.
  DestroyMask();
  const auto place = Utils::UI::CreatePanel("__ui_mask__", m_MaskAlpha);
  place->SetParent(GetTransform(), false);
  place->SetAsFirstSibling();
  m_MaskImage = place->GetGameObject()->GetComponent<Image>();
  AdaptToScreen(*place->GetGameObject());
  m_Mask = place;
}

void UIFormBase::DestroyMask() {
  if (m_Mask) Destroy(m_Mask->GetGameObject());
  m_Mask = nullptr;
  m_MaskImage = nullptr;
}

void UIFormBase::SetClickToClose(bool clickToClose) {
  // Only a change of the setting touches the mask; without a mask the value is kept for the next
  // CreateMask in OnOpen.
  if (std::exchange(m_ClickToClose, clickToClose) != clickToClose) ApplyMaskClickToClose();
}

void UIFormBase::ApplyMaskClickToClose() {
  if (!m_Mask) return;
  const auto mask = m_Mask->GetGameObject();
  if (m_ClickToClose) {
    // The detector is reused and its handler assigned, so repeated calls do not make one click
    // count twice.
    mask->GetOrAddComponent<LongPressable>()->OnClick = {this, [this](Vector3) { OnMaskClick(); }};
  } else if (const auto detector = mask->GetComponent<LongPressable>()) {
    detector->OnClick = {};
  }
}

void UIFormBase::OnMaskClick() {
  // Clicks are ignored until the open clip has finished.
  if (!m_ClickToClose || !m_OpenDone) return;
  // Stays set through the close and is cleared by the next OnOpen, so close handlers can read it.
  m_ClosingByMask = true;
  CloseUIForm();
}

// ---- Topmost ----

void UIFormBase::SetTopmost() {
  // A closing form has left the registers and must not be moved or raised during its clip.
  if (m_Closing) return;
  const auto root = PopupRoot();
  // While a popup is on top, its root is the parent that this form has to be last in; being last
  // in its own group is not enough.
  if (HasPopUp() && root) {
    if (!IsUnderPopupRoot(*this)) return MoveToPopupRoot();
    return MakeLastChild(*GetTransform());
  }
  // No popup is on top any more: a form that was only lifted to the root goes back to its group,
  // while a registered popup stays.
  if (IsUnderPopupRoot(*this) && !InBlurStack(*this)) {
    const auto form = GetUIForm();
    const auto group = form ? form->GetUIGroup() : nullptr;
    if (group && !group->Name().empty() && UIComponent() && UIComponent()->GetUIGroup(group->Name())) {
      GetTransform()->SetParent(group->Helper()->GetTransform(), true);
    }
  }
  MakeLastChild(*GetTransform());
}

// ---- Clips ----

Handle<Clip> UIFormBase::FindAnimationClip(std::string_view keyword) const {
  if (!m_Animation || keyword.empty()) return nullptr;
  for (const ClipStatePtr& state : m_Animation->States()) {
    // The first match in state order wins, and case does not matter: the keyword "open" finds a
    // clip named "FormOpen".
    if (state->GetClip() && ContainsIgnoreCase(state->GetClip()->Name(), keyword)) return state->GetClip();
  }
  return nullptr;
}

void UIFormBase::PlayAnimation(const std::string& animName, Action onComplete) {
  const auto clip = FindAnimationClip(animName);
  if (!clip) {
    // Without a clip the callback still comes a frame later, so callers need no case of their own
    // for forms that have no animation.
    Utils::DelayFrames(1, std::move(onComplete));
    return;
  }
  // Drops the wait for the previous clip together with its callback: a close clip that starts
  // during the open clip keeps FinishOpenClip from running.
  m_ClipWait.Stop();
  m_ClipWait = nullptr;
  if (!IsActive()) {
    Log::Warning("UI form '{}' is inactive, skip animation '{}'.", Name(), animName);
    return onComplete();
  }
  m_Animation->Rewind(clip->Name());
  m_Animation->Play(clip->Name());
  m_ClipWait = WaitForAnimationComplete(clip, std::move(onComplete));
}

RoutineHandle UIFormBase::WaitForAnimationComplete(Handle<Clip> clip, Action onComplete) {
  return StartRoutine(WaitForClip(this, clip, std::move(onComplete)));
}

Routine UIFormBase::WaitForClip(Handle<UIFormBase> form, Handle<Clip> clip, Action onComplete) {
  if (!form->m_Animation || !clip) co_return;
  const std::string name = clip->Name();
  if (!form->m_Animation->GetState(name)) co_return;
  // The clip is over when its time reaches 1 or when it stops playing sooner. The animation and
  // the state are looked up on each pass, since either may disappear between frames.
  while (form->m_Animation && form->m_Animation->GetState(name) &&
         form->m_Animation->GetState(name)->NormalizedTime() < 1 && form->m_Animation->IsPlaying(name)) {
    co_await Wait::NextFrame();
  }
  // If they have disappeared, the routine ends without calling onComplete.
  if (!form->m_Animation || !form->m_Animation->GetState(name)) co_return;
  // Cleared before the callback, which may play another clip: PlayAnimation would otherwise stop
  // this very routine, and clearing later would lose the new clip's handle.
  form->m_ClipWait = nullptr;
  form->m_Animation->Rewind(name);
  onComplete();
}

void UIFormBase::StopAnimation() {
  if (m_Animation) m_Animation->StopAll();
  // The dropped wait takes its onComplete with it, so the callback does not run.
  m_ClipWait.Stop();
  m_ClipWait = nullptr;
}

// ---- The registers ----

Handle<UIFormBase> UIFormBase::GetStackTop() {
  for (auto entry = s_Stack.rbegin(); entry != s_Stack.rend(); ++entry) {
    // With A, B and C opened in that order and C inactive, the top is B.
    if (!IsGone(*entry) && (*entry)->IsActive()) return *entry;
  }
  return nullptr;
}

bool UIFormBase::HasPopUp() {
  const auto top = GetStackTop();
  return top && InBlurStack(*top);
}

void UIFormBase::PruneStacks() {
  s_Stack.remove_if(IsGone);
  // Goes backwards, so erasing an entry does not shift those still to be visited.
  for (size_t index = s_BlurStack.size(); index-- > 0;) {
    const Handle<UIFormBase> form = s_BlurStack[index];
    // A form that only joined a popup loses its place once it is off the open stack; a blurring
    // form keeps it. IsGone is tested first because the rest reads the form.
    if (IsGone(form) || (!InOpenStack(*form) && !form->m_ShowUIBlur)) s_BlurStack.erase(s_BlurStack.begin() + index);
  }
}

Handle<UIFormBase> UIFormBase::GetTopPopup() {
  if (s_BlurStack.empty()) return nullptr;
  for (auto entry = s_Stack.rbegin(); entry != s_Stack.rend(); ++entry) {
    // Unlike GetStackTop, this passes over ordinary forms that lie above a popup.
    if (!IsGone(*entry) && (*entry)->IsActive() && InBlurStack(**entry)) return *entry;
  }
  return nullptr;
}

bool UIFormBase::HasBlurPopup() {
  return std::ranges::any_of(s_BlurStack, [](const Handle<UIFormBase>& form) {
    return !IsGone(form) && form->IsActive() && form->m_ShowUIBlur;
  });
}

void UIFormBase::SyncPopup() {
  PruneStacks();
  if (const auto top = GetTopPopup()) {
    // The last popup had only joined. If A blurs, B joined it and A closes, only B is left: it
    // returns to its group, the blur goes off and the register ends up empty.
    if (s_BlurStack.size() == 1 && !top->m_ShowUIBlur) {
      RestoreUIGroup(top->GetUIForm());
      RestorePopupsOnRoot();
      std::erase(s_BlurStack, top);
      return;
    }
    if (HasBlurPopup()) {
      EnableBlur(true);
      const auto root = PopupRoot();
      for (const Handle<UIFormBase>& form : std::vector(s_BlurStack)) {
        // Forms that are already on the root are not moved, so they keep their order among
        // themselves.
        if (!IsGone(form) && form->IsActive() && root && form->GetTransform()->Parent() != root) {
          form->GetTransform()->SetParent(root, true);
        }
      }
      // Forms added to the root by the loop may have landed above the top popup, so it is raised
      // last.
      if (top) top->GetTransform()->SetAsLastSibling();
      return;
    }
    // Several joined forms remain but none that blurs: they return to their groups and stay
    // registered.
    for (const Handle<UIFormBase>& form : std::vector(s_BlurStack)) {
      if (!IsGone(form) && form->IsActive()) RestoreUIGroup(form->GetUIForm());
    }
    return RestorePopupsOnRoot();
  }
  for (size_t index = s_BlurStack.size(); index-- > 0;) {
    // Re-parenting may have shortened the register since the index was taken, so it is tested
    // again.
    if (index >= s_BlurStack.size()) continue;
    const Handle<UIFormBase> form = s_BlurStack[index];
    if (IsGone(form)) {
      s_BlurStack.erase(s_BlurStack.begin() + index);
    } else if (form->IsActive()) {
      RestoreUIGroup(form->GetUIForm());
    }
  }
  RestorePopupsOnRoot();
}

void UIFormBase::RestorePopupsOnRoot() {
  if (const auto root = PopupRoot()) {
    const auto children = root->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (!*child) continue;
      // Goes by what hangs on the root and not by the registers, so forms that SetTopmost lifted
      // there are returned too.
      if (const auto form = (*child)->GetGameObject()->GetComponent<UIForm>()) RestoreUIGroup(form);
    }
  }
  EnableBlur(false);
}

void UIFormBase::RestoreUIGroup(Handle<UIForm> form) {
  if (!form || !form->GetUIGroup() || form->GetUIGroup()->Name().empty() || !UIComponent()) return;
  const auto group = UIComponent()->GetUIGroup(form->GetUIGroup()->Name());
  if (!group) return;
  const auto layer = group->Helper()->GetTransform();
  // A form that is already in its layer is left alone and keeps its place among its siblings.
  if (form->GetTransform()->Parent() != layer) form->GetTransform()->SetParent(layer, true);
}

REFLECT(UIFormBase, type) {
  using Self = UIFormBase;
  type.Saved("m_ShowMask", &Self::m_ShowMask);
  type.Saved("m_MaskAlpha", &Self::m_MaskAlpha);
  type.Saved("m_ClickToClose", &Self::m_ClickToClose);
  type.Saved("m_ShowUIBlur", &Self::m_ShowUIBlur);
  type.Saved("m_AutoBlur", &Self::m_AutoBlur);
  type.Saved("m_CoverAll", &Self::m_CoverAll);
  type.Saved("m_AddToStack", &Self::m_AddToStack);
  type.Saved("m_AutoGroup", &Self::m_AutoGroup);
  type.Saved("m_Topmost", &Self::m_Topmost);
  type.Saved("m_Animation", &Self::m_Animation);
  type.Saved("m_SoundEffectOpen", &Self::m_SoundEffectOpen);
  type.Saved("m_SoundEffectClose", &Self::m_SoundEffectClose);

  type.Constant("OpenAnim", std::string(Self::OpenAnim));
  type.Constant("CloseAnim", std::string(Self::CloseAnim));
  type.Constant("IdleAnim", std::string(Self::IdleAnim));
  type.Property("ShowBlur", &Self::ShowBlur);
  type.Property("AutoBlur", &Self::AutoBlur);
  type.Property("AddToStack", &Self::AddToStack);
  type.Property("CoverAll", &Self::CoverAll);
  type.Property("ClosingByMask", &Self::ClosingByMask);
  type.Property("IsInPopUp", &Self::IsInPopUp);
  type.Method("CloseUIForm", [](Self& self) { self.CloseUIForm(); });
  type.Method("CloseUIForm", Overloaded<bool, const Value&>(&Self::CloseUIForm), Defaults(Value()));
  // User data alone means a close with the clip, as immediately is false.
  type.Method("CloseUIForm", [](Self& self, const Value& userData) { self.CloseUIForm(false, userData); });
  type.Method("SetClickToClose", &Self::SetClickToClose);
  type.Method("PlayAnimation", &Self::PlayAnimation, Defaults(nullptr));
  type.Method("StopAnimation", &Self::StopAnimation);
  type.Method("FindAnimationClip", &Self::FindAnimationClip);
  type.Method("OnAnimationEvent", &Self::OnAnimationEvent);
  type.Static("HasPopUp", &Self::HasPopUp);
  type.Static("GetStackTop", &Self::GetStackTop);
}

}  // namespace Engine
