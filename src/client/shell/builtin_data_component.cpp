/*
 * Keeps the table of servers and builds addresses from the current one, and creates, stacks and
 * closes the screens that come from scene templates. The addresses are put together on each call
 * from m_CurrentServerType, so they follow SwitchTo at once. Every screen goes through
 * ShowBuiltin, which reuses the instance held in a member or makes one; the caller then runs the
 * setup that a new instance needs. The closing methods empty the member first, so the next show
 * starts with a fresh instance.
 */
#include "client/shell/builtin_data_component.h"

#include "client/foundation/utils/ui.h"
#include "client/shell/builtin/ui_debug.h"
#include "client/shell/builtin/ui_network_error.h"
#include "client/shell/game_main.h"
#include "client/shell/login_events.h"
#include "client/ui/framework/binding/ui_widget_binder.h"
#include "client/ui/framework/forms/ui_form_base.h"
#include "client/ui/framework/widgets/ui_safe_area_adapter.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/localization/localization_component.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/template.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/text/label.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

std::string Host(const std::string& role) { return AppSettings::Text("hosts." + role, role + ".invalid"); }

}  // namespace

// Remote servers leave both ports at 0, so their addresses carry none. The two local entries share
// web port 8080 and differ in WsPort: 8080 for Localhost, 9080 for LocalhostNetty.
BuiltinDataComponent::BuiltinDataComponent()
    : m_ServerConfigs{
          {ServerType::Development, Host("development")},   {ServerType::Test, Host("test")},
          {ServerType::Staging, Host("staging")},           {ServerType::Production, Host("production")},
          {ServerType::Localhost, "localhost", 8080, 8080}, {ServerType::LocalhostNetty, "localhost", 8080, 9080},
      } {}

void BuiltinDataComponent::Awake() {
  FrameworkComponent::Awake();
  SwitchToProduction();
  if (m_DebugUI) m_DebugUI->GetGameObject()->SetActive(false);
}

// Only the field changes. An address fetched before the switch still names the old server, so
// callers must ask again.
void BuiltinDataComponent::SwitchTo(ServerType type) {
  m_CurrentServerType = type;
  Log::Info("Switched to server: {}", EnumName(type));
}

// Hands out a copy, so changing it does not alter the table. A type without an entry gives
// nullopt, which the address methods turn into a default ServerInfo with an empty domain.
std::optional<ServerInfo> BuiltinDataComponent::GetServerInfo(ServerType type) const {
  const auto found = std::ranges::find(m_ServerConfigs, type, &ServerInfo::Type);
  return found != m_ServerConfigs.end() ? std::optional(*found) : std::nullopt;
}

std::string BuiltinDataComponent::GetDomain(ServerType type) const {
  return GetServerInfo(type).value_or(ServerInfo()).Domain;
}

std::string BuiltinDataComponent::GetServerDisplayName(ServerType type) const {
  return type == ServerType::Test ? "Testing" : std::string(EnumName(type));
}

bool BuiltinDataComponent::UseHttp() const {
  return m_CurrentServerType == ServerType::Localhost || m_CurrentServerType == ServerType::LocalhostNetty;
}

// `port` selects which of the two ports to add. For LocalhostNetty, Port gives localhost with 8080
// and WsPort gives localhost with 9080. The port must be added before the "/api" path that
// Production gets.
std::string BuiltinDataComponent::CurrentDomainWith(int ServerInfo::* port) const {
  const ServerInfo server = GetServerInfo(m_CurrentServerType).value_or(ServerInfo());
  std::string domain = server.Domain;
  if (server.*port > 0) domain += ":" + std::to_string(server.*port);
  if (m_CurrentServerType == ServerType::Production) domain += "/api";
  return domain;
}

std::string BuiltinDataComponent::GetTcpAddress() const {
  // Production has a host of its own for the socket. GetTcpDomain would return its web domain with
  // "/api" at the end, and "/ws" would then land behind that path.
  const std::string host = m_CurrentServerType == ServerType::Production ? Host("gateway") : GetTcpDomain();
  return fmt::format("{}://{}/ws", UseWs() ? "ws" : "wss", host);
}

// A missing or empty asset is only logged as information, while text that does not parse is a
// warning. Neither case is reported to the caller.
void BuiltinDataComponent::InitDefaultDictionary() const {
  if (!m_DefaultDictionaryTextAsset || m_DefaultDictionaryTextAsset->Text().empty()) {
    Log::Info("Default dictionary can not be found or empty.");
  } else if (!GameMain::Localization->ParseData(std::string(m_DefaultDictionaryTextAsset->Text()))) {
    Log::Warning("Parse default dictionary failure.");
  }
}

void BuiltinDataComponent::SendLoginFailed() { GameMain::Event->Fire(this, std::make_shared<LoginFailEvent>()); }

// ---- Built-in screens ----

template <class T>
Handle<T> BuiltinDataComponent::ShowBuiltin(Handle<T>& instance, Handle<T> original, bool& isNew) {
  // True only when this call makes the instance, which tells the caller to do its one-time setup.
  // Callers check the returned handle first, because without an instance or a template there is
  // nothing to set up.
  isNew = !instance && original;
  // Written through the reference, so a new dialog or error panel is already in its member when
  // the list below is gathered.
  if (isNew) instance = Instantiate(original, m_BuiltInRoot);
  if (!instance) return nullptr;
  instance->GetTransform()->SetAsLastSibling();
  // Another screen shown later must not cover the dialog or the network-error panel, which may be the player's only
  // way on. Between those two the later one lies on top.
  std::vector<Handle<Component>> waysOn;
  for (const Handle<Component> screen : {Handle<Component>(m_UIDialog), Handle<Component>(m_UINetworkError)}) {
    if (screen) waysOn.push_back(screen);
  }
  // A dialog or error panel that is itself being shown was just moved to the top, so the order is
  // already right.
  if (std::ranges::find(waysOn, Handle<Component>(instance)) == waysOn.end()) {
    // Each SetAsLastSibling puts its screen above the previous one, so going from low to high
    // index keeps their order. With the error panel at 2, the dialog at 3 and a new form at 4, the
    // result from bottom to top is form, panel, dialog.
    std::ranges::sort(waysOn, {},
                      [](const Handle<Component>& screen) { return screen->GetTransform()->SiblingIndex(); });
    for (const auto& screen : waysOn) screen->GetTransform()->SetAsLastSibling();
  }
  // CloseForm switches the root off, and nothing under an inactive root is visible, so the next
  // show has to switch it on again.
  if (m_BuiltInRoot && !m_BuiltInRoot->GetGameObject()->IsActiveSelf()) m_BuiltInRoot->GetGameObject()->SetActive(true);
  return instance;
}

void BuiltinDataComponent::OpenUI(const Value& userData) {
  bool isNew = false;
  const auto form = ShowBuiltin(m_UI, m_UpdateResourceFormTemplate, isNew);
  if (!form) return;
  // OnInit runs once in the life of an instance, OnOpen on every call, even when the form is
  // already open.
  if (isNew) form->OnInit(userData);
  form->OnOpen(userData);
}

void BuiltinDataComponent::CloseUI() { CloseForm(m_UI); }

Handle<Engine::UIFormBase> BuiltinDataComponent::OpenUpdateGroupUI() {
  // An open group is returned as it is: it is not raised to the top and gets no second OnOpen.
  // Past this line a group can only be new, which is why isNew is not checked below.
  if (m_UpdateGroupUI) return m_UpdateGroupUI;
  bool isNew = false;
  const auto group = ShowBuiltin(m_UpdateGroupUI, m_UpdateGroupFormTemplate, isNew);
  if (group) {
    group->OnInit(true);
    group->OnOpen({});
  }
  return group;
}

void BuiltinDataComponent::CloseUpdateGroupUI() { CloseForm(m_UpdateGroupUI); }

void BuiltinDataComponent::CloseForm(Handle<Engine::UIFormBase>& instance) const {
  if (!instance) return;
  // The member is emptied before OnClose runs, so a nested call to close the same form returns at
  // once and the form is not destroyed twice.
  const auto form = std::exchange(instance, nullptr);
  form->OnClose(true, {});
  Destroy(form->GetGameObject());
  if (m_BuiltInRoot) m_BuiltInRoot->GetGameObject()->SetActive(false);
}

void BuiltinDataComponent::ShowDialogUI(const std::string& title, const std::string& content, const std::string& left,
                                        const std::string& right, Callback<void(int)> action) {
  bool isNew = false;
  const auto dialog = ShowBuiltin(m_UIDialog, m_UIDialogTemplate, isNew);
  if (!dialog) return;
  // Stored only once a dialog is there. The buttons look the action up at the moment of the click,
  // so showing the dialog again needs no new binding.
  m_DialogAction = std::move(action);
  // Done once per instance. On a reused dialog it would stack another mask and add the click
  // handlers again, so that one click would run the action twice.
  if (isNew) {
    const auto mask = Engine::Utils::UI::CreatePanel("__ui_mask__", 0.8f);
    mask->SetParent(dialog->GetTransform(), false);
    // First among the siblings, the mask lies behind the rest of the dialog's content.
    mask->SetAsFirstSibling();
    mask->GetGameObject()->AddComponent<Engine::UISafeAreaAdapter>();
    BindDialog(*dialog);
  }

  const auto binder = Engine::UIWidgetBinder::GetBinderObject(dialog->GetGameObject());
  if (!binder) return;
  // Pairs widget names with pointers to the parameters, which stay valid for the length of this
  // call. Widgets with other names, or without a label, are skipped.
  const std::pair<const char*, const std::string*> texts[] = {
      {"m_txtTitle", &title}, {"m_txtDesc", &content}, {"m_txtLeft", &left}, {"m_txtRight", &right}};
  for (const auto& widget : binder->WidgetDatas) {
    const auto text = std::ranges::find(texts, widget->Name, [](const auto& pair) { return pair.first; });
    const auto label =
        text != std::end(texts) && widget->WidgetObject ? widget->WidgetObject->GetComponent<Label>() : nullptr;
    if (!label) continue;
    label->SetText(*text->second);
    // The label's parent is switched, not just the label. An empty `right` therefore hides the
    // whole object around m_txtRight, and a later show with text brings it back.
    if (const auto parent = label->GetTransform()->Parent()) parent->GetGameObject()->SetActive(!text->second->empty());
  }
}

void BuiltinDataComponent::BindDialog(Engine::UIFormBase& dialog) {
  const auto binder = Engine::UIWidgetBinder::GetBinderObject(dialog.GetGameObject());
  if (!binder) return;
  for (const auto& widget : binder->WidgetDatas) {
    // 0 marks a widget that is neither button. The other two numbers are what the caller's action
    // receives.
    const int button = widget->Name == "m_btnLeft" ? 2 : widget->Name == "m_btnRight" ? 3 : 0;
    const auto clickable = button && widget->WidgetObject ? widget->WidgetObject->GetComponent<Button>() : nullptr;
    if (clickable) clickable->OnClick.Add({this, [this, button] { OnDialogButton(button); }});
  }
}

// The action of the latest show, which may close the dialog or show it anew.
void BuiltinDataComponent::OnDialogButton(int button) const {
  // The copy matters: the action may call CloseDialogUI or ShowDialogUI, and either one overwrites
  // m_DialogAction while it is still running.
  if (const auto action = m_DialogAction) action(button);
}

// Unlike CloseForm, this leaves the built-in root active, so a form below the dialog stays
// visible.
void BuiltinDataComponent::CloseDialogUI() {
  if (!m_UIDialog) return;
  const auto dialog = std::exchange(m_UIDialog, nullptr);
  m_DialogAction = nullptr;
  dialog->OnClose(true, {});
  Destroy(dialog->GetGameObject());
}

void BuiltinDataComponent::ShowNetworkError(const std::string& desc, Action callback) {
  bool isNew = false;
  const auto panel = ShowBuiltin(m_UINetworkError, m_UINetworkErrorTemplate, isNew);
  if (!panel) return;
  // A click on retry only hides the panel, and m_UINetworkError keeps it. Initialize is thus
  // needed on a reused panel too, both to activate it and to replace the old action.
  panel->Initialize(std::move(callback));
  if (!desc.empty()) panel->SetDesc(desc);
}

void BuiltinDataComponent::Update() {
  // The braces copy both handles, so a form that closes itself in OnUpdate empties the member and
  // not the handle in use here. The dialog and the error panel get no update from this loop.
  for (const auto& form : {m_UI, m_UpdateGroupUI}) {
    if (form) form->OnUpdate(Time::Delta(), Time::UnscaledDelta());
  }
}

REFLECT_OPEN_ENUM(ServerType, Development, Test, Staging, Production, Localhost, LocalhostNetty)

REFLECT(BuiltinDataComponent, type) {
  using Self = BuiltinDataComponent;
  type.Saved("m_BuiltInRoot", &Self::m_BuiltInRoot);
  type.Saved("m_DefaultDictionaryTextAsset", &Self::m_DefaultDictionaryTextAsset);
  type.Saved("m_DebugUI", &Self::m_DebugUI);
  type.Saved("m_UpdateResourceFormTemplate", &Self::m_UpdateResourceFormTemplate);
  type.Saved("m_UpdateGroupFormTemplate", &Self::m_UpdateGroupFormTemplate);
  type.Saved("m_UIDialogTemplate", &Self::m_UIDialogTemplate);
  type.Saved("m_UINetworkErrorTemplate", &Self::m_UINetworkErrorTemplate);
  type.Property("CurrentServerType", &Self::CurrentServerType);
  type.Property("BuiltInRoot", &Self::BuiltInRoot);
  type.Property("UseHttp", &Self::UseHttp);
  type.Property("UseWs", &Self::UseWs);
  type.Method("GetWebDomain", &Self::GetWebDomain);
  type.Method("GetTcpDomain", &Self::GetTcpDomain);
  type.Method("GetTcpAddress", &Self::GetTcpAddress);
  type.Method("GetDomain", &Self::GetDomain);
  type.Method("GetServerDisplayName", &Self::GetServerDisplayName);
  type.Method("GetCurrentServerDisplayName", &Self::GetCurrentServerDisplayName);
  // Reflected callers can pick one of the four remote servers. SwitchTo, which also accepts the
  // two local ones, is not registered.
  type.Method("SwitchToDevelopment", &Self::SwitchToDevelopment);
  type.Method("SwitchToTesting", &Self::SwitchToTesting);
  type.Method("SwitchToStaging", &Self::SwitchToStaging);
  type.Method("SwitchToProduction", &Self::SwitchToProduction);
  type.Method("SendLoginFailed", &Self::SendLoginFailed);
  type.Property("UpdateResourceUI", &Self::UpdateResourceUI);
  type.Method("OpenUI", &Self::OpenUI);
  type.Method("CloseUI", &Self::CloseUI);
  type.Method("OpenUpdateGroupUI", &Self::OpenUpdateGroupUI);
  type.Method("CloseUpdateGroupUI", &Self::CloseUpdateGroupUI);
  type.Method("ShowDialogUI", &Self::ShowDialogUI);
  type.Method("CloseDialogUI", &Self::CloseDialogUI);
  type.Method("ShowNetworkError", &Self::ShowNetworkError);
}

}  // namespace GamePlay
