/*
 * Tracks the stages of loading with their task counts, and shows or hides the loading form and the
 * login form. The stages sit in a list, whose front is the current one once it has started, and in
 * a map by type; both share the same objects and must change together. Forms are opened by serial
 * id and arrive later, so the static half remembers the ids and what is wanted, and the
 * form-opened and form-failed handlers act on them. Initialize must have subscribed those handlers
 * before a form is opened, and both Show methods see to that. OnRestart puts the static half back
 * to its start.
 */
#include "client/shell/loading/loading_manager.h"

#include <algorithm>

#include "client/foundation/constants.h"
#include "client/foundation/utils/paths.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/forms/ui_form_base.h"
#include "client/ui/framework/forms/ui_manager.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/forms/ui_component.h"
#include "framework/forms/ui_group.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"
#include "runtime/lua/marshal.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/loop_hook.h"

namespace GamePlay {

using namespace Runtime;
using Framework::UIForm;
namespace Log = Framework::Log;
namespace Group = Constants::UIGroupName;

namespace {

constexpr char kLoadingForm[] = "Common/ui_loading";
constexpr char kLoginForm[] = "Main/main_login";
constexpr int kLoginFormPriority = -1000;

}  // namespace

// Replaces all stages with empty ones in the given order. None is current until StartLoading names
// it. Dropping the old stages this way does not raise OnLoadingCompleted.
void LoadingManager::Init(const std::vector<LoadingType>& types) {
  Clear();
  for (const LoadingType type : types) AddLoading(type, 0);
  Log::Info("Initialized LoadingManager with {} stages", types.size());
}

void LoadingManager::AddLoading(LoadingType type, int taskCount) {
  if (const auto found = m_StageDict.find(type); found != m_StageDict.end()) {
    // A known type keeps its place and gets more tasks: adding 3 and then 2 gives one stage of 5.
    // The sum wraps on overflow, where plain signed addition would be undefined.
    found->second->TaskCount = WrappingAdd(found->second->TaskCount, taskCount);
    return;
  }
  auto stage = std::make_shared<LoadingStage>(LoadingStage{.Type = type, .TaskCount = taskCount});
  // New stages go to the back, so they do not displace the current one.
  m_Stages.push_back(stage);
  m_StageDict.emplace(type, std::move(stage));
}

void LoadingManager::StartLoading(LoadingType type) {
  const auto found = m_StageDict.find(type);
  if (found == m_StageDict.end()) {
    return Log::Warning("Cannot start loading for {} - stage not found", EnumName(type));
  }
  // A copy of the pointer, so the stage stays alive even if a handler of the event below removes
  // it.
  const StagePtr stage = found->second;
  std::erase(m_Stages, stage);
  // The stage is taken out first so that it is not listed twice. From A, B, C, starting B gives B,
  // A, C, and B is then current.
  m_Stages.insert(m_Stages.begin(), stage);
  Log::Info("Started loading: {}", EnumName(type));
  stage->Started = true;
  OnLoadingStageChanged().Raise(stage);
}

void LoadingManager::UpdateProgress(LoadingType type, int completedCount) {
  if (const auto found = m_StageDict.find(type); found != m_StageDict.end()) {
    // Caps the count at the stage's total: 12 of 10 is kept as 10.
    found->second->CompletedCount = std::min(completedCount, found->second->TaskCount);
  }
}

// Adds to the count, where UpdateProgress sets it, and does not cap the sum.
void LoadingManager::CompleteTask(LoadingType type, int taskCount) {
  if (const auto found = m_StageDict.find(type); found != m_StageDict.end()) {
    found->second->CompletedCount = WrappingAdd(found->second->CompletedCount, taskCount);
  }
}

void LoadingManager::RemoveLoading(LoadingType type) {
  const auto found = m_StageDict.find(type);
  if (found == m_StageDict.end()) return;
  // The list goes first, because it needs the pointer that the map entry holds.
  std::erase(m_Stages, found->second);
  m_StageDict.erase(found);
  Log::Info("Removed loading stage: {}", EnumName(type));
  // Raised when the last stage leaves, not when its tasks are done. Both containers are already up
  // to date, so a handler may add new stages.
  if (m_Stages.empty()) OnLoadingCompleted().Raise();
}

void LoadingManager::Clear() {
  m_Stages.clear();
  m_StageDict.clear();
}

LoadingManager::StagePtr LoadingManager::GetCurrent() const {
  // Looks at the front alone. With A started and then B, removing B makes A current again; if the
  // new front has not started, there is no current stage.
  return !m_Stages.empty() && m_Stages.front()->Started ? m_Stages.front() : nullptr;
}

float LoadingManager::GetCurrentProgress() const {
  const StagePtr current = GetCurrent();
  // With no current stage, progress reads as finished, while the counts below read 0 and the
  // description is empty.
  return current ? current->Progress() : 1.0f;
}

float LoadingManager::GetOverallProgress() const {
  if (m_Stages.empty()) return 1.0f;
  float sum = 0;
  for (const StagePtr& stage : m_Stages) sum += stage->Progress();
  // A plain average in which every stage weighs the same, however many tasks it has: stages at 1.0
  // and 0.5 give 0.75.
  return sum / static_cast<float>(m_Stages.size());
}

std::string LoadingManager::GetCurrentDescription() const {
  const StagePtr current = GetCurrent();
  return current ? current->Description() : std::string();
}

int LoadingManager::GetCurrentTaskCount() const {
  const StagePtr current = GetCurrent();
  return current ? current->TaskCount : 0;
}

int LoadingManager::GetCurrentCompletedCount() const {
  const StagePtr current = GetCurrent();
  return current ? current->CompletedCount : 0;
}

int LoadingManager::GetRemainingTaskCount() const {
  const StagePtr current = GetCurrent();
  return current ? WrappingSubtract(current->TaskCount, current->CompletedCount) : 0;
}

int LoadingManager::GetCompletedStagesCount() const {
  // A stage without tasks counts as completed, since 0 >= 0.
  return static_cast<int>(
      std::ranges::count_if(m_Stages, [](const StagePtr& stage) { return stage->CompletedCount >= stage->TaskCount; }));
}

void LoadingManager::Update() {
  const StagePtr current = GetCurrent();
  if (!current || current->Type != LoadingType::Resource || !GameMain::Resource) return;
  // The finished tasks are derived from those still waiting: 10 tasks with 4 waiting give 6.
  UpdateProgress(LoadingType::Resource,
                 WrappingSubtract(current->TaskCount, GameMain::Resource->LoadWaitingTaskCount()));
}

// ---- The screens ----

void LoadingManager::Initialize() {
  // Without this guard, each Show call would subscribe the handlers again and they would run
  // several times for one form. OnRestart clears the flag, as the new event component knows
  // nothing of them.
  if (s_Initialized) return;
  using Framework::EventComponent;
  GameMain::Event->Subscribe(Framework::OpenUIFormSuccessEventArgs::EventId(),
                             EventComponent::Handling<Framework::OpenUIFormSuccessEventArgs>(&OnOpenUIFormSuccess));
  GameMain::Event->Subscribe(Framework::OpenUIFormFailureEventArgs::EventId(),
                             EventComponent::Handling<Framework::OpenUIFormFailureEventArgs>(&OnOpenUIFormFailure));
  s_Initialized = true;
}

void LoadingManager::ShowLoading() {
  Initialize();
  const auto ui = ZuviUIManager::Instance();
  // Three cases: no form or a closed one is opened anew, one that has arrived is activated, and
  // for one still on its way only s_Showing changes, which the form-opened handler then applies.
  if (s_LoadingId == 0 || !ui->HasUIForm(s_LoadingId)) {
    s_LoadingId = ui->OpenUIForm(Engine::Utils::GetUIAsset(kLoadingForm), Group::System);
    // The cached form belongs to the previous serial id.
    s_UIForm = nullptr;
  } else if (const auto form = LoadingForm()) {
    ActivateLoading(*form);
  }
  s_Showing = true;
}

void LoadingManager::HideLoading() {
  if (s_LoadingId == 0) return;
  // Set even when the form has not arrived, so that it is hidden on arrival.
  s_Showing = false;
  if (const auto form = LoadingForm()) form->GetGameObject()->SetActive(false);
}

Handle<UIForm> LoadingManager::LoadingForm() {
  // The cache holds only for the current serial id. Otherwise the form is looked up again, and the
  // result may be null.
  if (!s_UIForm || s_UIForm->SerialId() != s_LoadingId) s_UIForm = ZuviUIManager::Instance()->GetUIForm(s_LoadingId);
  return s_UIForm;
}

// Checks in the loop's LateMotion phase, so hiding a form that arrives unwanted does not depend on
// the form-opened event alone.
const LoopHook LoadingManager::s_KeepHiddenOnArrival(Phase::LateMotion, &LoadingManager::KeepHiddenOnArrival);

void LoadingManager::KeepHiddenOnArrival() {
  // Looked for only while it is on its way and not wanted; the form-opened handler then finds it cached.
  if (s_LoadingId == 0 || s_Showing || s_UIForm) return;
  const auto ui = GameMain::UI.Get();
  // The hook is not tied to the start-up order, so it may run while the UI slot is still empty.
  if (!ui || !ui->ZuviUI()) return;
  // Storing the form also ends the search, since the first check returns once s_UIForm is set.
  if ((s_UIForm = ui->GetUIForm(s_LoadingId))) s_UIForm->GetGameObject()->SetActive(false);
}

void LoadingManager::ActivateLoading(UIForm& form) {
  form.GetGameObject()->SetActive(true);
  OrderLoading(form);
  form.OnReopen({});
}

// Puts the form last under the popup root while a popup is open, and otherwise back under its own
// group, which undoes an earlier move. With neither at hand it stays where it is.
void LoadingManager::OrderLoading(UIForm& form) {
  const auto transform = form.GetTransform();
  const auto popupRoot = Engine::UIManager::Instance()->PopupRoot();
  if (Engine::UIFormBase::HasPopUp() && popupRoot) {
    transform->SetParent(popupRoot, false);
    transform->SetAsLastSibling();
  } else if (const auto group =
                 form.GetUIGroup() ? ZuviUIManager::Instance()->GetUIGroup(form.GetUIGroup()->Name()) : nullptr) {
    transform->SetParent(group->Helper()->GetTransform(), false);
  }
}

void LoadingManager::PreloadLoginAsset() {
  if (s_LoginAssetPreloaded) return;
  s_LoginAssetName = Engine::Utils::GetUIAsset(kLoginForm);
  s_LoginAssetPreloaded = false;
  const auto onLoaded = [](const std::string& name, const Value&, float, const Value&) {
    s_LoginAssetPreloaded = true;
    Log::Info("Login asset preloaded: " + name);
  };
  const auto onFailed = [](const std::string& name, Framework::LoadResourceStatus status, const std::string& error,
                           const Value&) {
    // A missing asset is an expected case and logged as information; other failures are warnings.
    if (status == Framework::LoadResourceStatus::NotExist) {
      Log::Info("Login asset not exist, skip preload: " + name);
    } else {
      Log::Warning("Failed to preload login asset: {}, status: {}, error: {}", name, EnumName(status), error);
    }
    // A failure also counts as done, so whoever waits for the preload goes on and later calls do
    // not try again.
    s_LoginAssetPreloaded = true;
  };
  GameMain::Resource->LoadAsset(s_LoginAssetName, 100, {onLoaded, onFailed});
}

void LoadingManager::ShowLoadingScene(bool needUpdateResources, Action callback) {
  // Kept for the failure handler, which has to pass the same choice on to the built-in screen.
  m_NeedUpdateResources = needUpdateResources;
  Initialize();
  // While a login form is open or on its way, no second one is opened and the new callback is not
  // stored.
  if (s_LoginId > 0) return;
  const auto userData = std::make_shared<LoginUserData>(LoginUserData{needUpdateResources, false});
  s_LoginId = ZuviUIManager::Instance()->OpenUIForm(Engine::Utils::GetUIAsset(kLoginForm), Group::Landing,
                                                    kLoginFormPriority, Value(userData));
  s_LoginCallback = std::move(callback);
}

void LoadingManager::CloseLoadingScene() {
  // Comes before the check of the id, so the built-in screen is closed even when no login form was
  // asked for.
  if (GameMain::Builtin) GameMain::Builtin->CloseUI();
  if (s_LoginId == 0) return;
  const auto ui = ZuviUIManager::Instance();
  // The form may have failed to open or be closed already, though its id is still remembered.
  if (ui->HasUIForm(s_LoginId)) ui->CloseUIForm(s_LoginId);
  s_LoginId = 0;
}

void LoadingManager::OnRestart() {
  // Hiding and closing work by the remembered ids, so they come before the ids are reset.
  HideLoading();
  CloseLoadingScene();
  Instance()->Clear();
  s_LoadingId = s_LoginId = 0;
  s_Initialized = s_Showing = false;
  s_UIForm = nullptr;
  s_LoginCallback = nullptr;
  // The events outlive the restart, but the scripts that listened are gone: their next run subscribes anew.
  const auto fromScripts = [](const auto& handler) { return bool(Lua::FunctionOf(handler)); };
  // Only handlers that wrap a script function are removed; those of the host stay subscribed.
  OnLoadingStageChanged().RemoveIf(fromScripts);
  OnLoadingCompleted().RemoveIf(fromScripts);
}

// Runs for any form that opens, and picks out its own two by serial id.
void LoadingManager::OnOpenUIFormSuccess(const Framework::OpenUIFormSuccessEventArgs& event) {
  if (event.serialId == s_LoadingId) {
    s_UIForm = event.uiForm;
    // Applies the latest wish: a HideLoading made during the load leaves the form inactive.
    if (s_UIForm) s_UIForm->GetGameObject()->SetActive(s_Showing);
  } else if (event.serialId == s_LoginId) {
    CallLoginCallback();
  }
}

void LoadingManager::OnOpenUIFormFailure(const Framework::OpenUIFormFailureEventArgs& event) {
  // An id of 0 means that no login form was requested, so it must not match an event. Failures of
  // other forms are ignored.
  if (event.serialId != s_LoginId || s_LoginId == 0) return;
  // Falls back to the built-in screen, with UseBuiltin set to true. The callback still runs, so
  // the caller goes on after a failure too.
  const auto userData = std::make_shared<LoginUserData>(LoginUserData{m_NeedUpdateResources, true});
  if (GameMain::Builtin) GameMain::Builtin->OpenUI(Value(userData));
  CallLoginCallback();
}

void LoadingManager::CallLoginCallback() {
  // Taken out first: the callback may open the next screen.
  if (const Action callback = std::exchange(s_LoginCallback, nullptr)) callback();
}

Event<LoadingManager::StagePtr>& LoadingManager::OnLoadingStageChanged() {
  return Immortal<Event<StagePtr>, LoadingManager>();
}

Event<>& LoadingManager::OnLoadingCompleted() { return Immortal<Event<>, LoadingManager>(); }

// Replaces all handlers, those of the host included. To add one beside them, use the event itself.
void LoadingManager::SetOnLoadingStageChanged(Event<StagePtr>::Handler handler) {
  OnLoadingStageChanged().Clear();
  OnLoadingStageChanged().Add(std::move(handler));
}

void LoadingManager::SetOnLoadingCompleted(Event<>::Handler handler) {
  OnLoadingCompleted().Clear();
  OnLoadingCompleted().Add(std::move(handler));
}

REFLECT(LoginUserData, type) {
  type.Constructor();
  type.Field("NeedUpdateResources", &LoginUserData::NeedUpdateResources);
  type.Field("UseBuiltin", &LoginUserData::UseBuiltin);
}

REFLECT(LoadingManager, type) {
  using Self = LoadingManager;
  type.StaticProperty("Instance", &Self::Instance);
  type.Method("Init", &Self::Init);
  // Scripts may leave the count out: AddLoading then starts with 0 tasks, and CompleteTask
  // finishes 1.
  type.Method("AddLoading", &Self::AddLoading, Defaults(0));
  type.Method("StartLoading", &Self::StartLoading);
  type.Method("UpdateProgress", &Self::UpdateProgress);
  type.Method("CompleteTask", &Self::CompleteTask, Defaults(1));
  type.Method("RemoveLoading", &Self::RemoveLoading);
  type.Method("Clear", &Self::Clear);
  type.Method("GetCurrent", &Self::GetCurrent);
  type.Method("GetAllStages", &Self::GetAllStages);
  type.Method("GetCurrentProgress", &Self::GetCurrentProgress);
  type.Method("GetOverallProgress", &Self::GetOverallProgress);
  type.Method("GetCurrentDescription", &Self::GetCurrentDescription);
  type.Method("GetCurrentTaskCount", &Self::GetCurrentTaskCount);
  type.Method("GetCurrentCompletedCount", &Self::GetCurrentCompletedCount);
  type.Method("GetRemainingTaskCount", &Self::GetRemainingTaskCount);
  type.Method("GetTotalStagesCount", &Self::GetTotalStagesCount);
  type.Method("GetCompletedStagesCount", &Self::GetCompletedStagesCount);
  type.Method("Update", &Self::Update);
  type.Property("UpdateTotalCompressedLength", &Self::UpdateTotalCompressedLength,
                &Self::SetUpdateTotalCompressedLength);
  type.Static("Initialize", &Self::Initialize);
  type.Static("ShowLoading", &Self::ShowLoading);
  type.Static("HideLoading", &Self::HideLoading);
  type.Static("PreloadLoginAsset", &Self::PreloadLoginAsset);
  type.Static("IsLoginAssetPreloaded", &Self::IsLoginAssetPreloaded);
  type.Static("ShowLoadingScene", &Self::ShowLoadingScene, Defaults(false, Action()));
  type.Static("CloseLoadingScene", &Self::CloseLoadingScene);
  type.Static("OnRestart", &Self::OnRestart);
  // Reading gives the event itself, while assigning goes through the setter and drops the earlier
  // handlers.
  type.StaticProperty("OnLoadingStageChanged", &Self::OnLoadingStageChanged, &Self::SetOnLoadingStageChanged);
  type.StaticProperty("OnLoadingCompleted", &Self::OnLoadingCompleted, &Self::SetOnLoadingCompleted);
}

}  // namespace GamePlay
