/*
 * Shows or hides one piece of UI according to whether a game system is open, disabled or hidden.
 * On waking it looks up the system's record through the Lua UIHelper table, subscribes to the
 * state manager, and applies the state that the manager answers for its key. Later changes arrive
 * through the same subscription and end in the same apply step, either at once or when an opening
 * animation reports back. Clicks on the lock object go to the scripts, which show the tip.
 */
#include "client/ui/framework/gating/ui_system_open.h"

#include "client/foundation/kiln_extensions.h"
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/widgets/ui_animation_player.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "framework/base/log.h"
#include "runtime/lua/environment.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;
using GamePlay::GameMain;

namespace {

constexpr int kPlaysAnimation = 1;

// What the scripts leave out reads as 0.
int NumberIn(const Runtime::Lua::Table& table, std::string_view name) {
  return static_cast<int>(table.Get<Value>(name).AsInteger().value_or(0));
}

}  // namespace

void UISystemOpen::Awake() {
  Initialize();
  UISystemOpenManager::Instance()->OnSystemStateChanged.Add({this, &UISystemOpen::OnSystemStateChanged});
  // The script record wins over the saved state. A record without displayType gives 0, and the
  // cast does not check the range.
  if (m_DataTable) m_OpenSys.CurrentState = static_cast<UIState>(NumberIn(m_DataTable, "displayType"));
  Apply(UISystemOpenManager::Instance()->GetUIState(m_OpenSys.SystemKey, m_OpenSys.CurrentState));
}

// The flag is set only once the helper and its function are found, so a call that returned early
// can be repeated. An empty record still counts as initialized, which is why users of m_DataTable
// test it first.
void UISystemOpen::Initialize() {
  if (m_IsInit) return;
  const auto environment = GameMain::Lua ? GameMain::Lua->GetLuaEnv() : nullptr;
  if (!environment) {
    Framework::Log::Warning("[UISystemOpen] Lua environment is not ready: {}", m_OpenSys.SystemKey);
    return;
  }
  const auto helper = environment->Globals().Get("UIHelper").AsTable();
  if (!helper) return;
  const auto getData = helper.Get("getFunctionOpenData").AsFunction();
  if (!getData) return;
  m_Helper = helper;
  m_DataTable = getData.Call<Value>(helper, m_OpenSys.SystemKey).AsTable();
  m_IsInit = true;
  if (!m_OpenSys.LockObject) return;
  if (const auto button = m_OpenSys.LockObject->GetComponent<Button>()) {
    // Removing first keeps the handler from being registered twice on the same button.
    button->OnClick.Remove({this, &UISystemOpen::OnLockClicked});
    button->OnClick.Add({this, &UISystemOpen::OnLockClicked});
  }
}

// Hidden leaves the lock object's own active flag alone, and a state outside the three cases
// changes nothing.
void UISystemOpen::Apply(UIState state) const {
  const auto& entry = m_OpenSys.UiObject;
  if (!entry) return;
  const auto lock = m_OpenSys.LockObject;
  // Matches only components sitting on the lock object itself, not those on its children. Disabled
  // uses it to keep the lock clickable and ungrayed.
  const auto onLock = [&](const Component& part) { return lock && part.GetGameObject() == lock; };
  const auto setInteractable = [](Button& button, bool interactable) {
    button.SetInteractable(interactable);
    // The form button keeps a flag of its own, which it copied only when it woke.
    if (const auto formButton = button.GetComponent<UIButton>()) formButton->SetButtonInteractable(interactable);
  };
  switch (state) {
    case UIState::Open:
      entry->SetActive(true);
      if (lock) lock->SetActive(false);
      for (const auto& button : entry->GetComponentsInChildren<Button>(true)) setInteractable(*button, true);
      for (const auto& image : entry->GetComponentsInChildren<Image>(true)) KilnExtensions::SetMask(*image, false);
      break;
    case UIState::Disabled:
      entry->SetActive(true);
      for (const auto& button : entry->GetComponentsInChildren<Button>(true))
        if (!onLock(*button)) setInteractable(*button, false);
      for (const auto& image : entry->GetComponentsInChildren<Image>(true))
        if (!onLock(*image)) KilnExtensions::SetGray(*image, true);
      if (lock) lock->SetActive(true);
      break;
    case UIState::Hidden:
      entry->SetActive(false);
      break;
  }
}

void UISystemOpen::OnSystemStateChanged(const std::string& key, UIState state, bool isSet) {
  // The manager's event carries changes for other systems too.
  if (key != m_OpenSys.SystemKey) return;
  m_OpenSys.CurrentState = state;
  // With isSet true, an openType of 1 animates; a missing openType reads as 0 and applies the
  // state directly.
  const bool animates = isSet && m_DataTable && NumberIn(m_DataTable, "openType") == kPlaysAnimation;
  if (!animates) return Apply(state);
  if (!m_OpenSys.UiAnimator) return Apply(state);
  // The callback holds a handle and tests it, since the component may be gone when the animation
  // ends.
  m_OpenSys.UiAnimator->PlayAnimation("Open", [entry = Handle<UISystemOpen>(this), state](const std::string&, bool) {
    if (entry) entry->Apply(state);
  });
}

void UISystemOpen::OnLockClicked() {
  if (!m_Helper) return;
  if (const auto showTips = m_Helper.Get("showTips").AsFunction()) showTips.Call(m_Helper, m_OpenSys.SystemKey);
}

void UISystemOpen::OnDestroy() {
  // The pair must match the one added in Awake for the removal to find it.
  UISystemOpenManager::Instance()->OnSystemStateChanged.Remove({this, &UISystemOpen::OnSystemStateChanged});
  if (m_OpenSys.LockObject)
    if (const auto button = m_OpenSys.LockObject->GetComponent<Button>())
      button->OnClick.Remove({this, &UISystemOpen::OnLockClicked});
}

REFLECT(OpenSysData, type) {
  type.Saved("UiObject", &OpenSysData::UiObject);
  type.Saved("LockObject", &OpenSysData::LockObject);
  type.Saved("SystemKey", &OpenSysData::SystemKey);
  type.Saved("UiAnimator", &OpenSysData::UiAnimator);
  type.Saved("CurrentState", &OpenSysData::CurrentState);
}

// The Lua tables and the init flag are not registered here; Initialize fills them at run time.
REFLECT(UISystemOpen, type) { type.Saved("m_OpenSys", &UISystemOpen::m_OpenSys); }

}  // namespace Engine
