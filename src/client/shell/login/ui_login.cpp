/*
 * Drives the login screen as a small state machine fed by events. Opening it subscribes to the
 * loading manager and the event component; stage changes then swap the download and loading
 * sub-forms, and the end of loading brings up the login prompt. Sub-forms open asynchronously:
 * ShowGroup stores the serial id, and the success event with that id later delivers the logic
 * handle. An id of -1 means that nothing has been requested from the UI manager, while an id
 * without logic means that the request is still under way. If the download form cannot be opened,
 * the built-in one takes its place.
 */
#include "client/shell/login/ui_login.h"

#include "client/foundation/constants.h"
#include "client/foundation/utils/paths.h"
#include "client/platform/platform_component.h"
#include "client/scripting/lua_component.h"
#include "client/services/sound/sound.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/login/ui_login_loading_group.h"
#include "client/shell/login/ui_login_login_group.h"
#include "client/shell/login/ui_login_update_group.h"
#include "client/shell/login_events.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "client/ui/framework/red_dots/red_dot_component.h"
#include "client/ui/framework/widgets/ui_safe_area_adapter.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/forms/ui_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;
using Self = UILogin;
using Engine::Sound;
using Engine::Utils::GetUIAsset;

// The serial id and logic of one sub-form, as places to write.
struct UILogin::SubForm {
  // Points at the screen's own member, so that ShowGroup can store a new id through it. The logic
  // beside it is a copy of the handle: to change the member itself, assign to it directly, as
  // CloseGroups does.
  int* id;
  Handle<Engine::UIFormBase> logic;
};

// ShowGroup looks assets up with at(), which throws for a missing key, so a new group type needs
// an entry here as well as a case in Sub.
UILogin::UILogin()
    : m_GroupTypeToAsset{{GroupType::Update, UPDATE_ASSET_PATH},
                         {GroupType::Loading, LOADING_ASSET_PATH},
                         {GroupType::Login, LOGIN_ASSET_PATH}} {}

// Walks all live objects until one matches, so the cost grows with what is loaded. Returns null
// when no screen is in the scene.
Handle<UILogin> UILogin::FindInScene() {
  for (const Handle<Object>& object : Object::AllLive()) {
    const auto screen = object.As<UILogin>();
    if (screen && !screen->GetGameObject()->IsTemplate()) return screen;
  }
  return nullptr;
}

// ---- Hooks ----

void UILogin::OnInit(const Value& userData) {
  UIFormBase::OnInit(userData);
  const auto loginData = userData.AsShared<LoginUserData>();
  // User data that holds no LoginUserData gives a null pointer here, and both flags then stay
  // false.
  m_NeedUpdateResources = loginData && loginData->NeedUpdateResources;
  m_UseBuiltin = loginData && loginData->UseBuiltin;
  if (m_UseBuiltin) {
    for (const auto& adapter : GetGameObject()->GetComponentsInChildren<Engine::UISafeAreaAdapter>()) {
      adapter->SetSafeAreaMode(Engine::UISafeAreaAdapter::SafeAreaMode::Normal);
    }
  }
  // Only to have the sub-forms in the cache when their stages come: what loads is kept there.
  const auto warm = [](const std::string& asset, int priority) {
    // Both callbacks are empty because nothing waits for the result: ShowGroup makes its own
    // request later, whether or not this one succeeded. The path goes through GetUIAsset in both
    // places and has to stay the same for the cached asset to be found.
    GameMain::Resource->LoadAsset(
        GetUIAsset(asset), priority,
        {[](const std::string&, const Value&, float, const Value&) {},
         [](const std::string&, Framework::LoadResourceStatus, const std::string&, const Value&) {}});
  };
  if (m_NeedUpdateResources) warm(UPDATE_ASSET_PATH, 100);
  warm(LOGIN_ASSET_PATH, 99);
  warm(LOADING_ASSET_PATH, 98);
}

void UILogin::OnOpen(const Value& userData) {
  UIFormBase::OnOpen(userData);
  LoadingManager::OnLoadingStageChanged().Add({this, &Self::OnLoadingStageChanged});
  LoadingManager::OnLoadingCompleted().Add({this, &Self::OnLoadingCompleted});
  GameMain::Event->Subscribe(this, &Self::OnOpenUIFormSuccess);
  GameMain::Event->Subscribe(this, &Self::OnOpenUIFormFailure);
  GameMain::Event->Subscribe(this, &Self::OnCheckVersionSuccess);
  GameMain::Event->Subscribe(this, &Self::OnLoginFail);
  // A pooled screen can be opened again, so the flags of the previous run are cleared; otherwise
  // OnLoadingCompleted would return at once and no login prompt would appear.
  m_IsInited = m_WasInUpdateStage = false;
  m_AgreementAccepted = Constants::LoginUserAgreementSetting::GetAccepted();
  if (Sound::IsAssetPlaying(LOGIN_BGM_FILE)) return;
  Sound::PlayMusic(LOGIN_BGM_FILE);
  UpdateVersion();
}

void UILogin::OnClose(bool isShutdown, const Value& userData) {
  UIFormBase::OnClose(isShutdown, userData);
  LoadingManager::OnLoadingStageChanged().Remove({this, &Self::OnLoadingStageChanged});
  LoadingManager::OnLoadingCompleted().Remove({this, &Self::OnLoadingCompleted});
  // The event component may already be gone when the screen closes, hence the test. Whatever
  // OnOpen subscribes has to be removed here too, or the handler would outlive the opening that it
  // belongs to.
  if (const auto events = GameMain::Event.Get()) {
    if (events->Check(this, &Self::OnOpenUIFormSuccess)) events->Unsubscribe(this, &Self::OnOpenUIFormSuccess);
    if (events->Check(this, &Self::OnOpenUIFormFailure)) events->Unsubscribe(this, &Self::OnOpenUIFormFailure);
    if (events->Check(this, &Self::OnCheckVersionSuccess)) events->Unsubscribe(this, &Self::OnCheckVersionSuccess);
    if (events->Check(this, &Self::OnLoginFail)) events->Unsubscribe(this, &Self::OnLoginFail);
  }
  CloseGroups();
}

void UILogin::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
  // Read again at each update, so that an acceptance stored from elsewhere reaches
  // IsAgreementAccepted.
  m_AgreementAccepted = Constants::LoginUserAgreementSetting::GetAccepted();
}

// ---- The sub-forms ----

UILogin::SubForm UILogin::Sub(GroupType groupType) {
  switch (groupType) {
    case GroupType::Update:
      return {&m_UpdateGroupId, m_UpdateGroupLogic};
    case GroupType::Loading:
      return {&m_LoadingGroupId, m_LoadingGroupLogic};
    case GroupType::Login:
      return {&m_LoginGroupId, m_LoginGroupLogic};
  }
  // Reached with a value outside the enum. ShowGroup and HideGroup test the null id before they
  // use anything else.
  return {nullptr, nullptr};
}

// The user data and the priority matter only when this call opens the form; a sub-form that is
// already there is just made visible and keeps what it was opened with.
void UILogin::ShowGroup(GroupType groupType, const Value& userData, int priority) {
  const SubForm sub = Sub(groupType);
  if (!sub.id) return;
  // The built-in download form has no serial id: its id stays -1 although its logic is set.
  // Without this case the code below would ask the UI manager for the form that has already failed
  // to open.
  if (groupType == GroupType::Update && m_UseBuiltin && sub.logic) return sub.logic->SetVisible(true);
  if (*sub.id != -1) {
    // A request still in flight is left alone: the sub-form shows when it has opened.
    if (sub.logic) sub.logic->SetVisible(true);
    return;
  }
  *sub.id = ZuviUIManager::Instance()->OpenUIForm(GetUIAsset(m_GroupTypeToAsset.at(groupType)),
                                                  Constants::UIGroupName::Landing, priority, userData);
}

void UILogin::HideGroup(GroupType groupType) {
  const SubForm sub = Sub(groupType);
  if (!sub.id || !sub.logic) return;
  // The id alone does not prove that the form still exists, so the UI manager is asked as well.
  // The built-in download form is unknown to it and passes by the second condition.
  const bool open = *sub.id != -1 && ZuviUIManager::Instance()->HasUIForm(*sub.id);
  if (open || (groupType == GroupType::Update && m_UseBuiltin)) sub.logic->SetVisible(false);
}

void UILogin::CloseGroups() {
  if (GameMain::Builtin) GameMain::Builtin->CloseUpdateGroupUI();
  const auto ui = ZuviUIManager::Instance();
  for (const GroupType groupType : {GroupType::Update, GroupType::Loading, GroupType::Login}) {
    const SubForm sub = Sub(groupType);
    if (*sub.id != -1 && ui->HasUIForm(*sub.id)) ui->CloseUIForm(*sub.id);
  }
  // Opened again from its pool, the screen asks for its sub-forms anew.
  m_UpdateGroupId = m_LoadingGroupId = m_LoginGroupId = -1;
  // The handles have to go together with the ids: OnOpenUIFormSuccess takes a form only while its
  // handle is empty.
  m_UpdateGroupLogic = nullptr;
  m_LoadingGroupLogic = nullptr;
  m_LoginGroupLogic = nullptr;
}

void UILogin::OnOpenUIFormSuccess(const Framework::OpenUIFormSuccessEventArgs& event) {
  const auto logic = event.uiForm ? event.uiForm->Logic() : nullptr;
  // Claims the opened form if the id is the one requested and no logic is known yet. The calls
  // below are chained with ||, so the search stops at the first group that claims it, and forms
  // opened by others fall through without effect.
  const auto take = [&]<class Logic>(int id, Handle<Logic>& known) {
    if (event.serialId != id || known) return false;
    known = logic.template As<Logic>();
    // Once the built-in screen is in use, sub-forms that the UI manager opened are moved under its
    // root as well.
    if (m_UseBuiltin && event.uiForm) CheckSetBuiltinRoot(*event.uiForm->GetTransform());
    return true;
  };
  take(m_UpdateGroupId, m_UpdateGroupLogic) || take(m_LoginGroupId, m_LoginGroupLogic) ||
      take(m_LoadingGroupId, m_LoadingGroupLogic);
}

// Handles the download form alone. Setting m_UseBuiltin also changes later steps: ShowGroup and
// HideGroup then work on the built-in form without an id, and sub-forms that open afterwards are
// moved to the built-in root.
void UILogin::OnOpenUIFormFailure(const Framework::OpenUIFormFailureEventArgs& event) {
  if (event.serialId != m_UpdateGroupId || m_UpdateGroupId == -1) return;
  m_UseBuiltin = true;
  m_UpdateGroupId = -1;
  m_UpdateGroupLogic = GameMain::Builtin ? GameMain::Builtin->OpenUpdateGroupUI().As<UILogin_UpdateGroup>() : nullptr;
}

void UILogin::CheckSetBuiltinRoot(Transform& transform) const {
  const auto root = GameMain::Builtin ? GameMain::Builtin->BuiltInRoot() : nullptr;
  if (!root) return;
  transform.SetParent(root, false);
  // Has to follow SetParent, since the sibling order counts among the children of the new parent.
  transform.SetAsLastSibling();
}

// ---- The stages ----

void UILogin::OnLoadingStageChanged(std::shared_ptr<LoadingStage> stage) {
  if (!stage) return;
  if (stage->Type == LoadingType::Update) {
    HideGroup(GroupType::Loading);
    ShowGroup(GroupType::Update, {}, 100);
    m_WasInUpdateStage = true;
    return;
  }
  // Reads and clears the flag in one step, so the event is sent once per download: for Update,
  // Script, Audio it goes out at Script and not again at Audio. The flag is cleared even when
  // there is no platform component.
  if (std::exchange(m_WasInUpdateStage, false) && GameMain::Platform) {
    GameMain::Platform->TrackEvent("download_complete", "");
  }
  HideGroup(GroupType::Update);
  ShowGroup(GroupType::Loading, {}, 100);
}

void UILogin::OnLoadingCompleted() {
  // Loading can be completed more than once while the screen is open; the prompt and the red dots
  // are set up the first time only. A failed login does not pass through here and can bring the
  // prompt back at any time.
  if (m_IsInited) return;
  Log::Info("Loading completed, showing login interface.");
  ShowLoginPrompt();
  if (GameMain::RedDot) GameMain::RedDot->Init();
  m_IsInited = true;
}

void UILogin::OnLoginFail(const LoginFailEvent&) { ShowLoginPrompt(); }

void UILogin::ShowLoginPrompt() {
  HideGroup(GroupType::Loading);
  // The login sub-form receives OnClickLogin as a shared action in its user data, which is how it
  // can call back into this screen.
  ShowGroup(GroupType::Login, Value(std::make_shared<Action>(Action{this, &Self::OnClickLogin})), 100);
}

// Hides the prompt instead of closing it, so that OnLoginFail can simply show the same form again.
void UILogin::OnClickLogin() { HideGroup(GroupType::Login); }

// ---- The rest of the screen ----

void UILogin::OnCheckVersionSuccess(const CheckVersionSuccessEvent&) { UpdateVersion(); }

void UILogin::UpdateVersion() {
  if (!m_Version) return;
  m_Version->GetGameObject()->SetActive(true);
  // Without version information the text ends in "res 0"; OnCheckVersionSuccess writes it again.
  const auto version = GameMain::GlobalData ? GameMain::GlobalData->ServerVersionInfo : nullptr;
  m_Version->SetText(fmt::format("{}, res {}", GameMain::AppFullVersion(), version ? version->VersionCode : 0));
}

void UILogin::SetAgreementAccepted(bool accepted, bool saveSetting) {
  m_AgreementAccepted = accepted;
  if (saveSetting) Constants::LoginUserAgreementSetting::SetAccepted(accepted, true);
}

void UILogin::ShowUserAgreementForm(const std::string& section) {
  Value userData;
  if (!section.empty()) {
    const auto environment = GameMain::Lua ? GameMain::Lua->GetLuaEnv() : nullptr;
    if (environment) {
      Lua::Table table = environment->NewTable();
      table.Set("section", section);
      userData = Value(table);
    } else {
      // The section is optional, so the agreement still opens without it. OpenScriptForm differs:
      // without an environment it opens nothing.
      Log::Warning("[UILogin] Lua environment is not ready, open user agreement without section param.");
    }
  }
  ZuviUIManager::Instance()->OpenUIForm(GetUIAsset(USER_AGREEMENT_ASSET_PATH), Constants::UIGroupName::Normal,
                                        userData);
}

void UILogin::OnAnnouncementButtonClick() { OpenScriptForm("Main/ui_announcement", "announcement"); }

void UILogin::OnMenuButtonClick() { OpenScriptForm("Common/ui_PopMenu", "menu"); }

void UILogin::OpenScriptForm(const std::string& asset, std::string_view skipped) {
  Sound::PlayUISound("UI/tab_1.wav");
  const auto environment = GameMain::Lua && GameMain::Lua->IsLuaEnvReady() ? GameMain::Lua->GetLuaEnv() : nullptr;
  if (!environment) return Log::Warning("[UILogin] Lua environment is not ready, skip {}.", skipped);
  Lua::Table table = environment->NewTable();
  table.Set("isFromLogin", true);
  ZuviUIManager::Instance()->OpenUIForm(GetUIAsset(asset), Constants::UIGroupName::Normal, Value(table));
}

void UILogin::OnClickVersion() {
  if (m_Version && GameMain::Builtin) GameMain::Builtin->TryOpenServerSwitchUI();
}

REFLECT_ENUM(UILogin::GroupType, Update, Loading, Login)

REFLECT(UILogin, type) {
  type.Saved("m_Version", &Self::m_Version);
  type.Constant("LOGIN_BGM_FILE", std::string(Self::LOGIN_BGM_FILE));
  type.Constant("UPDATE_ASSET_PATH", std::string(Self::UPDATE_ASSET_PATH));
  type.Constant("LOGIN_ASSET_PATH", std::string(Self::LOGIN_ASSET_PATH));
  type.Constant("LOADING_ASSET_PATH", std::string(Self::LOADING_ASSET_PATH));
  type.Constant("USER_AGREEMENT_ASSET_PATH", std::string(Self::USER_AGREEMENT_ASSET_PATH));
  // Default arguments are not part of a C++ function pointer, so they are repeated here and must
  // be kept equal to those in the header.
  type.Method("ShowGroup", &Self::ShowGroup, Defaults(Value(), 100));
  type.Method("HideGroup", &Self::HideGroup);
  type.Method("CloseGroups", &Self::CloseGroups);
  type.Method("UpdateVersion", &Self::UpdateVersion);
  type.Method("IsAgreementAccepted", &Self::IsAgreementAccepted);
  type.Method("SetAgreementAccepted", &Self::SetAgreementAccepted);
  type.Method("ShowUserAgreementForm", &Self::ShowUserAgreementForm, Defaults(""));
  type.Method("OnClickLogin", &Self::OnClickLogin);
  type.Method("OnAnnouncementButtonClick", &Self::OnAnnouncementButtonClick);
  type.Method("OnMenuButtonClick", &Self::OnMenuButtonClick);
  type.Method("OnClickVersion", &Self::OnClickVersion);
}

}  // namespace GamePlay
