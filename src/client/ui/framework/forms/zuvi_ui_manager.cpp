/*
 * Keeps, beside the framework's UI component, one stack of form records per procedure type, newest
 * last. A record holds what it takes to open its form again, so closing a page of the main
 * procedure can bring back the one below, by reopening it or by loading it anew. The lowest
 * m_UIMainCount records of the main stack make up the main page, where the calls that go back
 * stop. Open events of the latest main form take down the loading overlay. Forms close through the
 * component by serial id, and such a call may run scripts that change the stacks.
 */
#include "client/ui/framework/forms/zuvi_ui_manager.h"

#include <algorithm>

#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/shell/loading/loading_manager.h"
#include "client/ui/framework/forms/lua_ui_form.h"
#include "framework/base/entry.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/procedures/procedure_component.h"
#include "runtime/lua/call.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;
using Framework::EventComponent;

namespace {

Handle<ZuviUIManager> s_Instance;

Handle<EventComponent> Events() {
  // Falls back to the entry's own lookup while GameMain holds no event component. The callers
  // check the result.
  return GameMain::Event ? GameMain::Event.Get() : Framework::Entry::GetComponent<EventComponent>();
}

// The procedures are known by their class names, so that the form manager does not depend on the start-up road. The
// first that the current procedure is gives its type.
constexpr std::pair<std::string_view, ProcedureType> kProcedureTypes[] = {
    {"ProcedureBattle", ProcedureType::Battle},
    {"ProcedureMain", ProcedureType::Main},
    {"ProcedureBattleLoading", ProcedureType::BattleLoading},
    {"ProcedureLaunch", ProcedureType::Launch},
    {"ProcedureLogin", ProcedureType::Login},
};

bool IsA(const Object& procedure, std::string_view className) {
  // Goes by the short names in the reflected ancestor list, so a class derived from ProcedureMain
  // counts as Main too.
  return std::ranges::any_of(TypeOf(procedure).ancestors,
                             [className](const Type::Ancestor& base) { return base.type->ShortName() == className; });
}

}  // namespace

// Forms of these groups are recorded under System whichever procedure runs, so the main stack's
// navigation leaves them alone. The transparent comparison lets a string_view be looked up without
// making a string.
const std::set<std::string, std::less<>> ZuviUIManager::SystemUIGroupNames = {"System", "Error", "Guide"};

ZuviUIManager::ZuviUIManager(Passkey) : m_ZuviUI(Framework::Entry::GetComponent<Framework::UIComponent>()) {
  SetName("ZuviUIManager");
  // The records have to outlast a change of scene; ClearAll is what ends the object.
  SetSurvivesSceneLoad(true);
}

Handle<ZuviUIManager> ZuviUIManager::Instance() {
  if (s_Instance) return s_Instance;
  // Made on first use, and again on the first call after ClearAll. The handle is stored before the
  // subscriptions, which are bound to it.
  s_Instance = Create<ZuviUIManager>(Passkey());
  if (const auto events = Events()) {
    events->Subscribe(s_Instance, &ZuviUIManager::OnOpenSuccess);
    events->Subscribe(s_Instance, &ZuviUIManager::OnOpenFailure);
  }
  return s_Instance;
}

void ZuviUIManager::ClearAll() {
  // Emptied first: a second call finds nothing and returns, and the next Instance call builds a
  // new manager with empty stacks.
  const Handle<ZuviUIManager> instance = std::exchange(s_Instance, nullptr);
  if (!instance) return;
  if (const auto events = Events()) {
    // The check covers a manager that found no event component when it was made and so did not
    // subscribe.
    if (events->Check(instance, &ZuviUIManager::OnOpenSuccess))
      events->Unsubscribe(instance, &ZuviUIManager::OnOpenSuccess);
    if (events->Check(instance, &ZuviUIManager::OnOpenFailure))
      events->Unsubscribe(instance, &ZuviUIManager::OnOpenFailure);
  }
  // Only the records go; this call closes no form.
  instance->m_ZuviUIDatas.clear();
  Destroy(instance);
}

// ---- Opening ----

int ZuviUIManager::OpenUIForm(const std::string& asset, const std::string& group, Value userData, bool hidden) {
  // This overload and the next two fill in the values left out and pass on to the last one, which
  // does the work.
  return OpenUIForm(asset, group, DefaultPriority, false, std::move(userData), hidden);
}

int ZuviUIManager::OpenUIForm(const std::string& asset, const std::string& group, int priority, Value userData,
                              bool hidden) {
  return OpenUIForm(asset, group, priority, false, std::move(userData), hidden);
}

int ZuviUIManager::OpenUIForm(const std::string& asset, const std::string& group, bool pauseCoveredUIForm,
                              Value userData, bool hidden) {
  return OpenUIForm(asset, group, DefaultPriority, pauseCoveredUIForm, std::move(userData), hidden);
}

int ZuviUIManager::OpenUIForm(const std::string& asset, const std::string& group, int priority, bool pauseCoveredUIForm,
                              Value userData, bool /*hiddenMainScene*/) {
  // The group decides before the procedure does: a form for the group "Guide" that opens during
  // the main procedure goes on the System stack, so it does not add to the count of main pages.
  const ProcedureType key = IsProcedureTypeSystem(group) ? ProcedureType::System : GetProcedureType();
  // The stack exists before the component is called, so a script that runs during the opening can
  // find it.
  m_ZuviUIDatas.try_emplace(key);
  const int serialId = m_ZuviUI->OpenUIForm(asset, group, priority, pauseCoveredUIForm, userData);
  // The framework's call may not have changed the map, but a script may have: look the stack up again.
  m_ZuviUIDatas[key].push_back({asset, serialId, key, std::move(userData), group, priority, pauseCoveredUIForm});
  if (key == ProcedureType::Main) {
    // The id of the latest main form is what the open events are compared with, so an earlier page
    // that finishes late does not take down the overlay.
    m_uiFormID = serialId;
    if (m_ShowLoading) ShowLoadingOverlay();
  }
  return serialId;
}

// ---- Closing ----

void ZuviUIManager::CloseUIForm(Form form, const Value& userData) {
  if (form) CloseUIForm(form->SerialId(), userData);
}

void ZuviUIManager::CloseUIForm(int serialId, const Value& userData) {
  // Worked out before anything is removed: the lookup reads the form's group and the records, and
  // the steps below take both away.
  const ProcedureType type = GetProcedureType(serialId);
  PopUIFormData(serialId, type);
  bool changed = false;
  if (HasUIForm(serialId)) {
    const auto form = m_ZuviUI->GetUIForm(serialId);
    const auto logic = form ? form->Logic().As<Engine::LuaUIForm>() : nullptr;
    // Read while the form is still there. The answer goes to the page below as its changed mark.
    changed = logic && logic->NeedChange();
    CloseFormIfPresent(serialId, userData);
  }
  // A page below is brought back only when the closed form belongs to the main stack and the main
  // procedure still runs. Closing a System form above a page ends here.
  if (GetProcedureType() != ProcedureType::Main || type != ProcedureType::Main) return;
  if (Stack* stack = FindStack(ProcedureType::Main)) HandleMainStackAfterClose(*stack, changed, userData);
}

// Leaves the record where it is and brings back no page, unlike CloseUIForm.
void ZuviUIManager::CloseUIFormIfOpen(int serialId, const Value& userData) { CloseFormIfPresent(serialId, userData); }

bool ZuviUIManager::CloseFormIfPresent(int serialId, const Value& userData) {
  // Asked before the close, which would end the loading that this is about.
  const bool loading = m_ZuviUI->IsLoadingUIForm(serialId);
  if (!loading && !m_ZuviUI->HasUIForm(serialId)) return false;
  m_ZuviUI->CloseUIForm(serialId, userData);
  // A page that is closed while it loads never opens, and its opening would have been what hid the overlay.
  if (loading && serialId == m_uiFormID) HideLoadingOverlay();
  return true;
}

void ZuviUIManager::CloseAllLoadedUIForms(ProcedureType procedureType, bool clearData) {
  const Stack* stack = FindStack(procedureType);
  if (!stack) return;
  std::vector<int> serialIds;
  // The ids are copied first, because a close may run scripts that add or remove records while the
  // stack is being walked.
  for (const ZuviUIData& record : *stack) serialIds.push_back(record.SerialId);
  for (auto serialId = serialIds.rbegin(); serialId != serialIds.rend(); ++serialId) CloseFormIfPresent(*serialId);
  // Looked up again after the closes. With clearData false the records stay, and forms can be
  // loaded from them later.
  if (Stack* after = FindStack(procedureType); after && clearData) after->clear();
}

void ZuviUIManager::CloseNowProcedureAllLoadedUIForms(bool clearData) {
  CloseAllLoadedUIForms(GetProcedureType(), clearData);
}

// ---- Returning to the pages below ----

void ZuviUIManager::HandleMainStackAfterClose(Stack& stack, bool changedMark, const Value& userData) {
  const auto count = static_cast<int>(stack.size());
  // The record of the closed form is already gone. With a main count of 1, three records left
  // bring back the one at index 2, one left shows the main page, and none left does nothing. The
  // close's user data goes along only in the first case; ShowMainPage is not given it.
  if (count > m_UIMainCount) return ReopenOrReloadUIForm(stack, stack.size() - 1, changedMark, userData);
  if (count == m_UIMainCount) ShowMainPage(stack, changedMark);
}

void ZuviUIManager::ShowMainPage(Stack& stack, bool changedMark) {
  // A reload takes its record out and puts a new one on top, so each place is visited once, from the top down.
  for (size_t index = stack.size(); index-- > 0;) {
    // An opening may run scripts that shorten the stack, so the index is checked again on each
    // turn.
    if (index < stack.size()) ReopenOrReloadUIForm(stack, index, changedMark);
  }
}

void ZuviUIManager::ReopenOrReloadUIForm(Stack& stack, size_t index, bool changedMark, const Value& userData) {
  // A copy: the erase below, or a script that the reopening runs, would leave a reference pointing
  // at another record or at none.
  const ZuviUIData record = stack.at(index);
  if (HasUIForm(record.SerialId)) {
    // HasUIForm is also true for a form that still loads, so the form itself may not be there yet.
    if (const auto form = m_ZuviUI->GetUIForm(record.SerialId)) {
      // Data from the caller goes before the data in the record; the record's serves when the
      // caller gives nothing.
      form->OnReopen(BuildReopenUserData(userData.IsNothing() ? record.UserData : userData, changedMark));
    }
    return;
  }
  // Taken out before the opening, which adds a record of its own with a new serial id. Otherwise
  // the page would stand in the stack twice.
  stack.erase(stack.begin() + static_cast<ptrdiff_t>(index));
  OpenUIForm(record.Assest, record.UiGroupName, DefaultPriority, record.PauseCoveredUIForm, record.UserData);
}

Value ZuviUIManager::BuildReopenUserData(const Value& userData, bool changedMark) const {
  const auto environment = GameMain::Lua ? GameMain::Lua->GetLuaEnv() : nullptr;
  // With no Lua environment there is no table to carry the mark, and the data goes on unchanged.
  if (!environment) return userData;
  Lua::Table table = userData.AsTable();
  // Data that gives no table makes way for a new one that holds just the mark.
  if (!table) table = environment->NewTable();
  table.Set("m_dataChangedMark", changedMark);
  return Value(table);
}

// ---- Records and navigation ----

ZuviUIManager::Stack* ZuviUIManager::FindStack(ProcedureType type) {
  // A lookup that adds nothing: null means that the type has no stack yet, which differs from an
  // empty stack.
  const auto found = m_ZuviUIDatas.find(type);
  return found == m_ZuviUIDatas.end() ? nullptr : &found->second;
}

const ZuviUIManager::Stack* ZuviUIManager::FindStack(ProcedureType type) const {
  const auto found = m_ZuviUIDatas.find(type);
  return found == m_ZuviUIDatas.end() ? nullptr : &found->second;
}

void ZuviUIManager::PopUIFormData(int serialId, ProcedureType procedureType) {
  Stack* stack = FindStack(procedureType);
  if (!stack) return;
  const auto found = std::ranges::find(std::views::reverse(*stack), serialId, &ZuviUIData::SerialId);
  // A reverse iterator's base() lies one place after its element. For a match at index 1,
  // found.base() is index 2 and next(found).base() is index 1, the record to erase.
  if (found != std::views::reverse(*stack).end()) stack->erase(std::next(found).base());
}

void ZuviUIManager::SaveUserData(int serialId, const Value& userData) {
  Stack* stack = FindStack(ProcedureType::Main);
  if (!stack) return Log::Warning("SaveUserData: Main procedure UI data list not found, SerialId: {}", serialId);
  const auto found = std::ranges::find(std::views::reverse(*stack), serialId, &ZuviUIData::SerialId);
  // The newest record with this id takes the data, which the page gets when it is next reopened or
  // reloaded. An id that is not in the stack changes nothing.
  if (found != std::views::reverse(*stack).end()) found->UserData = userData;
}

void ZuviUIManager::PopMainPage() {
  // Drops the records above the main page and leaves their forms open; PopToMainPage closes the
  // forms as well.
  Stack* stack = FindStack(ProcedureType::Main);
  while (stack && static_cast<int>(stack->size()) > m_UIMainCount) stack->pop_back();
}

void ZuviUIManager::PopToMainPage() {
  Stack* stack = FindStack(ProcedureType::Main);
  if (GetProcedureType() != ProcedureType::Main || !stack || stack->empty()) return;
  while (static_cast<int>(stack->size()) > m_UIMainCount) {
    // The id is read before pop_back destroys the record, and the record goes before the form
    // closes, so that a script run by the close sees the stack without it.
    const int serialId = stack->back().SerialId;
    stack->pop_back();
    CloseFormIfPresent(serialId);
  }
  // With four records and a main count of 2, two forms have been closed above and the other two
  // are now shown with the changed mark set. A stack that was already shorter than the main count
  // is left as it is.
  if (static_cast<int>(stack->size()) == m_UIMainCount) ShowMainPage(*stack, true);
}

// Closes forms from the top down until the asset is reached, and returns the serial id of its
// form, or -1 when it is not reached. With Main, Bag, Item and Detail in the stack, a main count
// of 1 and the asset Bag, Detail and Item are closed and Bag receives OnOpen.
int ZuviUIManager::PopToUIForm(const std::string& asset, const Value& userData) {
  const ProcedureType type = GetProcedureType();
  Stack* stack = FindStack(type);
  if (!stack) return -1;
  while (!stack->empty()) {
    // In the main procedure the records of the main page are not compared with the asset. When
    // only they are left, they are shown and the answer is -1, even if one of them has that asset.
    if (type == ProcedureType::Main && static_cast<int>(stack->size()) <= m_UIMainCount) {
      PopToMainPage();
      return -1;
    }
    // A copy, because the record is still read after pop_back has removed it.
    ZuviUIData record = stack->back();
    if (record.Assest != asset) {
      stack->pop_back();
      CloseFormIfPresent(record.SerialId);
      continue;
    }
    // The copy serves this call, and the stored record serves later returns to the page.
    if (!userData.IsNothing()) stack->back().UserData = record.UserData = userData;
    if (!HasUIForm(record.SerialId)) {
      // The form is gone, so its old record makes way for the one that OpenUIForm adds. The answer
      // is then the new serial id.
      stack->pop_back();
      return OpenUIForm(record.Assest, record.UiGroupName, DefaultPriority, record.PauseCoveredUIForm, record.UserData);
    }
    if (const auto form = m_ZuviUI->GetUIForm(record.SerialId)) {
      // The form is still open in the component, so its OnOpen is called directly and it keeps its
      // serial id.
      form->OnOpen(record.UserData);
      if (const auto logic = form->Logic().As<Engine::LuaUIForm>()) logic->LowerDataChangedMark();
    }
    return record.SerialId;
  }
  return -1;
}

int ZuviUIManager::OpenToUIForm(const std::string& asset, const std::string& group, const Value& userData) {
  // The new form opens before the others close. With Main, A and B in the stack and a main count
  // of 1, opening C gives Main, A, B, C, and then B and A are closed, which leaves Main and C.
  const int serialId = OpenUIForm(asset, group, DefaultPriority, false, userData);
  const ProcedureType type = GetProcedureType();
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // base and end the loop at once.
  const size_t base = type == ProcedureType::Main ? static_cast<size_t>(std::max(m_UIMainCount, 0)) : 0;
  Stack* stack = FindStack(type);
  // Goes from the top down, so that an erase shifts only places that have been visited.
  for (size_t index = stack ? stack->size() : 0; index-- > base;) {
    // The size is compared again because a close may run scripts that shorten the stack. The form
    // just opened is passed over.
    if (index >= stack->size() || (*stack)[index].SerialId == serialId) continue;
    const int closing = (*stack)[index].SerialId;
    stack->erase(stack->begin() + static_cast<ptrdiff_t>(index));
    CloseFormIfPresent(closing);
  }
  return serialId;
}

// ---- Questions ----

ProcedureType ZuviUIManager::GetProcedureType() const {
  // System is the answer whenever no known procedure runs: no procedure component, none current,
  // or a class that the table above does not name.
  if (!GameMain::Procedure) return ProcedureType::System;
  Handle<Framework::ProcedureBase> current;
  try {
    // An Error thrown by this call counts as no current procedure.
    current = GameMain::Procedure->CurrentProcedure();
  } catch (const Error&) {
    return ProcedureType::System;
  }
  if (!current) return ProcedureType::System;
  for (const auto& [className, type] : kProcedureTypes) {
    if (IsA(*current, className)) return type;
  }
  return ProcedureType::System;
}

ProcedureType ZuviUIManager::GetProcedureType(int serialId) const {
  const auto form = m_ZuviUI->GetUIForm(serialId);
  // The form's group is asked first, then the records, and the running procedure last. A page
  // recorded under Main is thus still found as Main when it is closed after a battle has begun.
  if (form && form->GetUIGroup() && IsProcedureTypeSystem(form->GetUIGroup()->Name())) return ProcedureType::System;
  for (const auto& [type, stack] : m_ZuviUIDatas) {
    if (std::ranges::find(stack, serialId, &ZuviUIData::SerialId) != stack.end()) return type;
  }
  return GetProcedureType();
}

bool ZuviUIManager::IsProcedureTypeSystem(std::string_view groupName) {
  return !groupName.empty() && SystemUIGroupNames.contains(groupName);
}

bool ZuviUIManager::IsAlreadyOpenUI(ProcedureType procedureType) const {
  const Stack* stack = FindStack(procedureType);
  // Goes by the records and not by the forms: forms closed with clearData false still count as
  // open here.
  return stack && !stack->empty();
}

std::tuple<bool, ZuviUIManager::Stack> ZuviUIManager::TryGetProcedureStack(ProcedureType procedureType) const {
  const Stack* stack = FindStack(procedureType);
  // The caller gets a copy and can change it without touching the manager. The flag tells a type
  // without a stack from one whose stack is empty.
  return stack ? std::tuple(true, *stack) : std::tuple(false, Stack());
}

bool ZuviUIManager::HasUIForm(int serialId) const {
  // Counting the forms that still load keeps the navigation from opening a page a second time
  // while its first opening is under way.
  return m_ZuviUI->HasUIForm(serialId) || m_ZuviUI->IsLoadingUIForm(serialId);
}

// ---- The loading overlay ----

void ZuviUIManager::OnOpenSuccess(const Framework::OpenUIFormSuccessEventArgs& event) {
  // When form 7 and then form 8 have been opened in the main procedure, the success of 7 leaves
  // the overlay up and that of 8 takes it down.
  if (event.serialId == m_uiFormID && m_ShowLoading) HideLoadingOverlay();
}

void ZuviUIManager::OnOpenFailure(const Framework::OpenUIFormFailureEventArgs& event) {
  if (event.serialId != m_uiFormID) return;
  Log::Error("OpenUIFormFailureEventArgs: {}", event.uiFormAssetName);
  // Takes the failed form's record off its stack and, in the main procedure, brings back the page
  // below.
  CloseUIForm(m_uiFormID);
  HideLoadingOverlay();
}

void ZuviUIManager::ShowLoadingOverlay() const { LoadingManager::ShowLoading(); }

void ZuviUIManager::HideLoadingOverlay() const { LoadingManager::HideLoading(); }

// ---- The framework's own ----

void ZuviUIManager::GetAllUIGroups(std::vector<Handle<Framework::UIGroup>>& results) const {
  // Appends: this and the three methods below do not clear the caller's list, so what it held
  // stays in front.
  std::ranges::copy(m_ZuviUI->GetAllUIGroups(), std::back_inserter(results));
}

void ZuviUIManager::GetUIForms(std::string_view asset, std::vector<Form>& results) const {
  std::ranges::copy(m_ZuviUI->GetUIForms(asset), std::back_inserter(results));
}

void ZuviUIManager::GetAllLoadedUIForms(std::vector<Form>& results) const {
  std::ranges::copy(m_ZuviUI->GetAllLoadedUIForms(), std::back_inserter(results));
}

void ZuviUIManager::GetAllLoadingUIFormSerialIds(std::vector<int>& results) const {
  std::ranges::copy(m_ZuviUI->GetAllLoadingUIFormSerialIds(), std::back_inserter(results));
}

void ZuviUIManager::SetUIFormInstanceLocked(Form form, bool locked) const {
  // The form must not be null, since the component is handed the game object that it stands on.
  m_ZuviUI->SetUIFormInstanceLocked(*form->GetGameObject(), locked);
}

void ZuviUIManager::SetUIFormInstancePriority(Form form, int priority) const {
  m_ZuviUI->SetUIFormInstancePriority(*form->GetGameObject(), priority);
}

const Framework::ObjectPool::Settings& ZuviUIManager::PoolSettings() const {
  return m_ZuviUI->InstancePool()->GetSettings();
}

template <class Member>
void ZuviUIManager::SetPoolSetting(Member Framework::ObjectPool::Settings::* member, Member value) const {
  // A copy of all the settings, in which one member is replaced before the whole is written back.
  // Setting the capacity thus leaves the interval, the expiry time and the priority as they were.
  auto settings = PoolSettings();
  settings.*member = value;
  m_ZuviUI->InstancePool()->SetSettings(settings);
}

void ZuviUIManager::SetInstanceAutoReleaseInterval(float seconds) const {
  SetPoolSetting(&Framework::ObjectPool::Settings::autoReleaseInterval, seconds);
}
void ZuviUIManager::SetInstanceCapacity(int capacity) const {
  SetPoolSetting(&Framework::ObjectPool::Settings::capacity, capacity);
}
void ZuviUIManager::SetInstanceExpireTime(float seconds) const {
  SetPoolSetting(&Framework::ObjectPool::Settings::expireTime, seconds);
}
void ZuviUIManager::SetInstancePriority(int priority) const {
  SetPoolSetting(&Framework::ObjectPool::Settings::priority, priority);
}

namespace {

// A script's list is a table, to which the items are added after those it holds.
template <class Item>
void AppendTo(const Lua::Table& results, const std::vector<Item>& items) {
  // Lua lists count from 1: with two items in the table, next starts at 2 and the first new item
  // goes to place 3.
  int next = static_cast<int>(results.Sequence().size());
  for (const Item& item : items) results.Set(++next, item);
}

// What scripts call for an out-parameter overload, which fills their table.
template <class Item, void (ZuviUIManager::*fill)(std::vector<Item>&) const>
void Filled(const ZuviUIManager& self, const Lua::Table& results) {
  // The method is a template argument, so each use of the template is a plain function that can be
  // registered. The items pass through a vector because the C++ overloads fill one.
  std::vector<Item> items;
  (self.*fill)(items);
  AppendTo(results, items);
}

template <class Item, class Key, void (ZuviUIManager::*fill)(Key, std::vector<Item>&) const>
void FilledFor(const ZuviUIManager& self, Key key, const Lua::Table& results) {
  // The same road for a method that also takes a key, such as the asset name of GetUIForms.
  std::vector<Item> items;
  (self.*fill)(key, items);
  AppendTo(results, items);
}

}  // namespace

REFLECT(ZuviUIData, type) {
  type.Field("Assest", &ZuviUIData::Assest);
  type.Field("SerialId", &ZuviUIData::SerialId);
  type.Field("Type", &ZuviUIData::Type);
  type.Field("UserData", &ZuviUIData::UserData);
  type.Field("UiGroupName", &ZuviUIData::UiGroupName);
  type.Field("Priority", &ZuviUIData::Priority);
  type.Field("PauseCoveredUIForm", &ZuviUIData::PauseCoveredUIForm);
}

REFLECT(ZuviUIManager, type) {
  using Self = ZuviUIManager;
  using Text = const std::string&;
  using Form = Self::Form;
  using Stack = Self::Stack;
  type.Static("Instance", &Self::Instance);
  type.Static("ClearAll", &Self::ClearAll);
  type.Constant("DefaultPriority", Self::DefaultPriority);
  type.Method("SetMainScene", &Self::SetMainScene);
  type.Method("SetShowLoading", &Self::SetShowLoading);
  type.Method("SetShowMainScene", &Self::SetShowMainScene);

  // A lone boolean after the group is the pause flag.
  type.Method("OpenUIForm", Overloaded<Text, Text, Value, bool>(&Self::OpenUIForm), Defaults(nullptr, false));
  type.Method("OpenUIForm", Overloaded<Text, Text, int, Value, bool>(&Self::OpenUIForm), Defaults(nullptr, false));
  type.Method("OpenUIForm", Overloaded<Text, Text, bool, Value, bool>(&Self::OpenUIForm), Defaults(nullptr, false));
  type.Method("OpenUIForm", Overloaded<Text, Text, int, bool, Value, bool>(&Self::OpenUIForm),
              Defaults(nullptr, false));
  type.Method("CloseUIForm", Overloaded<int, const Value&>(&Self::CloseUIForm), Defaults(nullptr));
  type.Method("CloseUIForm", Overloaded<Form, const Value&>(&Self::CloseUIForm), Defaults(nullptr));
  type.Method("CloseUIFormIfOpen", &Self::CloseUIFormIfOpen, Defaults(nullptr));
  type.Method("CloseAllLoadedUIForms", Overloaded<ProcedureType, bool>(&Self::CloseAllLoadedUIForms), Defaults(true));
  type.Method("CloseNowProcedureAllLoadedUIForms", &Self::CloseNowProcedureAllLoadedUIForms, Defaults(true));

  type.Method("PopUIFormData", &Self::PopUIFormData);
  type.Method("PopMainPage", &Self::PopMainPage);
  type.Method("PopToMainPage", &Self::PopToMainPage);
  type.Method("PopToUIForm", &Self::PopToUIForm, Defaults(nullptr));
  type.Method("OpenToUIForm", &Self::OpenToUIForm, Defaults(nullptr));
  type.Method("SaveUserData", &Self::SaveUserData);

  type.Method("GetProcedureType", Overloaded<>(&Self::GetProcedureType));
  type.Method("GetProcedureType", Overloaded<int>(&Self::GetProcedureType));
  type.Static("IsProcedureTypeSystem", &Self::IsProcedureTypeSystem);
  type.Method("IsProcedureTypeBattle", &Self::IsProcedureTypeBattle);
  type.Method("IsAlreadyOpenUI", &Self::IsAlreadyOpenUI);
  type.Method("TryGetProcedureStack", &Self::TryGetProcedureStack);
  type.Method("HasUIForm", Overloaded<int>(&Self::HasUIForm));
  // How many records at the bottom of the main stack make up the main page. Scripts see the field
  // under its C++ name.
  type.Field("m_UIMainCount", &Self::m_UIMainCount);

  // The framework's own.
  type.Property("Root", &Self::Root);
  type.Property("ZuviUI", &Self::ZuviUI, &Self::SetZuviUI);
  type.Property("UIGroupCount", &Self::UIGroupCount);
  type.Property("UICamera", &Self::UICamera);
  type.Property("InstanceAutoReleaseInterval", &Self::InstanceAutoReleaseInterval,
                &Self::SetInstanceAutoReleaseInterval);
  type.Property("InstanceCapacity", &Self::InstanceCapacity, &Self::SetInstanceCapacity);
  type.Property("InstanceExpireTime", &Self::InstanceExpireTime, &Self::SetInstanceExpireTime);
  type.Property("InstancePriority", &Self::InstancePriority, &Self::SetInstancePriority);
  type.Method("HasUIGroup", &Self::HasUIGroup);
  type.Method("GetUIGroup", &Self::GetUIGroup);
  type.Method("GetAllUIGroups", Overloaded<>(&Self::GetAllUIGroups));
  type.Method("AddUIGroup", &Self::AddUIGroup, Defaults(0));
  type.Method("HasUIForm", Overloaded<std::string_view>(&Self::HasUIForm));
  type.Method("GetUIForm", Overloaded<int>(&Self::GetUIForm));
  type.Method("GetUIForm", Overloaded<std::string_view>(&Self::GetUIForm));
  type.Method("GetUIForms", Overloaded<std::string_view>(&Self::GetUIForms));
  type.Method("GetAllLoadedUIForms", Overloaded<>(&Self::GetAllLoadedUIForms));
  type.Method("GetAllLoadingUIFormSerialIds", Overloaded<>(&Self::GetAllLoadingUIFormSerialIds));
  type.Method("IsLoadingUIForm", Overloaded<int>(&Self::IsLoadingUIForm));
  type.Method("IsLoadingUIForm", Overloaded<std::string_view>(&Self::IsLoadingUIForm));
  type.Method("IsValidUIForm", &Self::IsValidUIForm);
  type.Method("CloseAllLoadedUIForms", Overloaded<const Value&>(&Self::CloseAllLoadedUIForms), Defaults(nullptr));
  type.Method("CloseAllLoadingUIForms", &Self::CloseAllLoadingUIForms);
  type.Method("RefocusUIForm", &Self::RefocusUIForm, Defaults(nullptr));
  type.Method("SetUIFormInstanceLocked", &Self::SetUIFormInstanceLocked);
  type.Method("SetUIFormInstancePriority", &Self::SetUIFormInstancePriority);

  // What only scripts have. They also reach the statics through the manager, which GameMain.UI holds; their lists
  // are tables, which the out-parameter overloads fill; and they walk a copy of a stack.
  type.Method("ClearAll", [](const Self&) { Self::ClearAll(); });
  type.Method("IsProcedureTypeSystem",
              [](const Self&, std::string_view groupName) { return Self::IsProcedureTypeSystem(groupName); });
  // Shares its name with the overload registered above, which takes no table and returns the
  // groups.
  type.Method("GetAllUIGroups", &Filled<Handle<Framework::UIGroup>, &Self::GetAllUIGroups>);
  type.Method("GetUIForms", &FilledFor<Form, std::string_view, &Self::GetUIForms>);
  type.Method("GetAllLoadedUIForms", &Filled<Form, &Self::GetAllLoadedUIForms>);
  type.Method("GetAllLoadingUIFormSerialIds", &Filled<int, &Self::GetAllLoadingUIFormSerialIds>);
  type.Method(
      "ShowMainPage",
      [](Self& self, const Stack& stack, bool changedMark) {
        // A script holds a copy: the stack that it was read from is the one to walk.
        Stack* own = stack.empty() ? nullptr : self.FindStack(stack.front().Type);
        // Stands in when the given stack is empty or its first record's type has no stack here.
        // The walk erases records, so it cannot use the const argument itself; an empty copy is
        // walked without effect.
        Stack copy = stack;
        self.ShowMainPage(own ? *own : copy, changedMark);
      },
      Defaults(false));
}

}  // namespace GamePlay
