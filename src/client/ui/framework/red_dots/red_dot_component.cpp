/*
 * Answers whether a red-dot type shows by walking down the tree from it, and spreads a change by
 * climbing up from it. The two directions use two maps, parent to children and child to parent,
 * which AddChild and RemoveChild keep in step. NotifyAll joins them: at each type it runs Check,
 * tells the badges registered there, and goes on to the parent if the answer differs from the
 * stored one. Init must find the script manager before any of this is filled by it.
 */
#include "client/ui/framework/red_dots/red_dot_component.h"

#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/red_dots/red_dot_item.h"
#include "framework/base/log.h"
#include "runtime/lua/environment.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// Trees are small, and a list that keeps its room allocates nothing from one walk to the next.
bool FirstVisit(std::vector<int>& visited, int type) {
  if (std::ranges::find(visited, type) != visited.end()) return false;
  visited.push_back(type);
  return true;
}

}  // namespace

void RedDotComponent::Init() {
  if (m_IsInitialized) return;
  // Set before the script runs, so that an Init called from within createRedDots returns at once.
  // Both failures below take it back.
  m_IsInitialized = true;
  m_LogicByType.clear();
  m_LuaEnv = GameMain::Lua ? GameMain::Lua->GetLuaEnv() : nullptr;
  if (!m_LuaEnv) {
    Log::Error("[RedDot] Lua environment is not ready.");
    m_IsInitialized = false;
    return;
  }
  m_LuaManager = m_LuaEnv->Globals().Get<ILuaRedDotManager>("RedDotManager");
  // Like a missing environment, so that a later Init tries again.
  if (!m_LuaManager) {
    Log::Error("[RedDot] The Lua global RedDotManager is missing.");
    m_IsInitialized = false;
    return;
  }
  m_LuaManager.createRedDots();
}

void RedDotComponent::CreateRedDot(Lua::Table table) {
  auto logic = std::make_shared<LuaRedDot>(std::move(table));
  const int type = logic->GetRedDotType();
  // The first logic of a type stays. A second one is dropped, though its table has already been
  // initialised by then.
  if (!m_LogicByType.emplace(type, std::move(logic)).second)
    Log::Warning("RedDot logic already exists for type: {}", type);
}

void RedDotComponent::AddChild(int parentType, int childType) {
  if (parentType == childType) return Log::Warning("RedDot: Cannot set parent to itself. type: {}", parentType);
  // Climbs from the new parent to its root, and meeting the child there means the link would close
  // a loop. With 1 above 2 and 2 above 3, AddChild(3, 1) climbs 3, 2, 1 and is refused. The climb
  // ends because no loop is ever let in.
  for (int above = parentType;;) {
    if (above == childType) {
      return Log::Warning("RedDot: Circular dependency. parentType: {}, childType: {}", parentType, childType);
    }
    const auto parent = m_ParentTypeByChildType.find(above);
    if (parent == m_ParentTypeByChildType.end()) break;
    above = parent->second;
  }
  // A type has one parent at most, so the child leaves its old list first. Adding it again under
  // the same parent moves it to the end.
  if (const auto old = m_ParentTypeByChildType.find(childType); old != m_ParentTypeByChildType.end()) {
    std::erase(m_ChildTypesByParentType[old->second], childType);
  }
  auto& children = m_ChildTypesByParentType[parentType];
  if (std::ranges::find(children, childType) == children.end()) children.push_back(childType);
  m_ParentTypeByChildType[childType] = parentType;
}

void RedDotComponent::RemoveChild(int parentType, int childType) {
  if (const auto children = m_ChildTypesByParentType.find(parentType); children != m_ChildTypesByParentType.end()) {
    std::erase(children->second, childType);
    if (children->second.empty()) m_ChildTypesByParentType.erase(children);
  }
  const auto parent = m_ParentTypeByChildType.find(childType);
  // The upward link goes only if it names this parent, so a call with the wrong pair leaves the
  // real link alone.
  if (parent != m_ParentTypeByChildType.end() && parent->second == parentType) m_ParentTypeByChildType.erase(parent);
}

std::vector<int> RedDotComponent::GetChildTypes(int parentType) const {
  const auto children = m_ChildTypesByParentType.find(parentType);
  return children == m_ChildTypesByParentType.end() ? std::vector<int>() : children->second;
}

int RedDotComponent::GetParentType(int childType) const {
  const auto parent = m_ParentTypeByChildType.find(childType);
  return parent == m_ParentTypeByChildType.end() ? 0 : parent->second;
}

void RedDotComponent::Register(int type, Handle<RedDotItem> item) {
  auto& items = m_ItemsByType[type];
  if (std::ranges::find(items, item) == items.end()) items.push_back(item);
}

void RedDotComponent::Register(const std::vector<int>& types, Handle<RedDotItem> item) {
  for (const int type : types) Register(type, item);
}

void RedDotComponent::Unregister(Handle<RedDotItem> item) {
  // Emptied types are gathered first and erased after the loop, since erasing the current map
  // entry would invalidate the iterator the loop stands on.
  m_EmptyTypesScratch.clear();
  for (auto& [type, items] : m_ItemsByType) {
    std::erase(items, item);
    if (items.empty()) m_EmptyTypesScratch.push_back(type);
  }
  for (const int type : m_EmptyTypesScratch) m_ItemsByType.erase(type);
}

template <class Visit>
bool RedDotComponent::Walk(int type, Visit visit) {
  m_TypeStack.clear();
  m_VisitedTypes.clear();
  m_TypeStack.push_back(type);
  while (!m_TypeStack.empty()) {
    const int current = m_TypeStack.back();
    m_TypeStack.pop_back();
    if (!FirstVisit(m_VisitedTypes, current)) continue;
    // A type without a logic does not end the walk: its children are still visited.
    if (const auto logic = m_LogicByType.find(current); logic != m_LogicByType.end() && visit(*logic->second))
      return true;
    // Pushed in reverse because the stack gives back the last one first: children 5 and 6 go in as
    // 6, 5, so 5 and all below it come before 6.
    if (const auto children = m_ChildTypesByParentType.find(current); children != m_ChildTypesByParentType.end())
      m_TypeStack.insert(m_TypeStack.end(), children->second.rbegin(), children->second.rend());
  }
  return false;
}

bool RedDotComponent::Check(int type) {
  return Walk(type, [](const RedDotBase& logic) { return logic.ShowRedDot(); });
}

bool RedDotComponent::Check(const std::vector<int>& types) {
  return std::ranges::any_of(types, [this](int type) { return Check(type); });
}

int RedDotComponent::GetNumber(int type) {
  int largest = 0;
  // Answers false each time so that the walk covers the whole subtree. Counts are not added up: 2
  // and 5 give 5.
  Walk(type, [&](const RedDotBase& logic) {
    largest = std::max(largest, logic.GetNumber());
    return false;
  });
  return largest;
}

int RedDotComponent::GetNumber(const std::vector<int>& types) {
  int largest = 0;
  for (const int type : types) largest = std::max(largest, GetNumber(type));
  return largest;
}

// Climbs only while a state changes.
void RedDotComponent::NotifyAll(int type) {
  // This stack and visited list are separate from those of Walk, which Check and the badges told
  // below overwrite during the climb.
  m_NotifyStack.clear();
  m_NotifyVisitedTypes.clear();
  m_NotifyStack.push_back(type);
  while (!m_NotifyStack.empty()) {
    const int current = m_NotifyStack.back();
    m_NotifyStack.pop_back();
    if (!FirstVisit(m_NotifyVisitedTypes, current)) continue;
    const bool visible = Check(current);
    // A type not notified before counts as hidden, so a first notice that finds it hidden does not
    // climb.
    const bool previous = std::exchange(m_ShowStateByType[current], visible);
    if (const auto items = m_ItemsByType.find(current); items != m_ItemsByType.end()) {
      // Loops over a copy, so a badge that registers or unregisters while it is told cannot
      // disturb the loop.
      for (const auto& item : std::vector(items->second)) {
        if (item) item->UpdateState(current, visible);
      }
    }
    const auto parent = m_ParentTypeByChildType.find(current);
    // Say 1 has the children 2 and 3, all showing, and 2 turns hidden. That change climbs to 1,
    // where Check still finds 3, so the badges of 1 are told but the climb stops there.
    if (visible != previous && parent != m_ParentTypeByChildType.end()) m_NotifyStack.push_back(parent->second);
  }
}

std::shared_ptr<RedDotBase> RedDotComponent::GetRedDotLogic(int type) const {
  const auto logic = m_LogicByType.find(type);
  return logic == m_LogicByType.end() ? nullptr : logic->second;
}

void RedDotComponent::Update() {
  // A logic may add others as it updates, which leaves the walk valid.
  for (const auto& [type, logic] : m_LogicByType) {
    if (logic->NeedUpdate()) logic->Update();
  }
}

void RedDotComponent::OnDestroy() {
  for (const auto& [type, logic] : m_LogicByType) logic->OnDestroy();
}

REFLECT(RedDotComponent, type) {
  type.Method("Init", &RedDotComponent::Init);
  type.Method("CreateRedDot", &RedDotComponent::CreateRedDot);
  type.Method("AddChild", &RedDotComponent::AddChild);
  type.Method("RemoveChild", &RedDotComponent::RemoveChild);
  type.Method("GetChildTypes", &RedDotComponent::GetChildTypes);
  type.Method("GetParentType", &RedDotComponent::GetParentType);
  type.Method("Register", Overloaded<int, Handle<RedDotItem>>(&RedDotComponent::Register));
  type.Method("Register", Overloaded<const std::vector<int>&, Handle<RedDotItem>>(&RedDotComponent::Register));
  type.Method("Unregister", &RedDotComponent::Unregister);
  type.Method("Check", Overloaded<int>(&RedDotComponent::Check));
  type.Method("Check", Overloaded<const std::vector<int>&>(&RedDotComponent::Check));
  type.Method("NotifyAll", &RedDotComponent::NotifyAll);
  type.Method("GetRedDotLogic", &RedDotComponent::GetRedDotLogic);
  type.Method("GetNumber", Overloaded<int>(&RedDotComponent::GetNumber));
  type.Method("GetNumber", Overloaded<const std::vector<int>&>(&RedDotComponent::GetNumber));
}

}  // namespace GamePlay
