#pragma once

#include <map>
#include <memory>
#include <vector>

#include "client/ui/framework/red_dots/red_dot_base.h"
#include "framework/base/framework_component.h"

namespace Runtime::Lua {
class Environment;
}

namespace GamePlay {

class RedDotItem;

// The notification badges of the game: a tree of red-dot types, one logic per type that says whether it shows and
// what it counts, and the badges of the UI bound to types. A change of a type's state reaches its badges and climbs
// to its ancestors. The scripts build the logics and the tree, once Init has asked the global `RedDotManager` to.
//
// Check, GetNumber and NotifyAll reuse their scratch and are not re-entrant: a logic or a badge's own check must not
// call them.
class RedDotComponent final : public Framework::FrameworkComponent {
 public:
  void Init();
  void CreateRedDot(Runtime::Lua::Table table);

  void AddChild(int parentType, int childType);
  void RemoveChild(int parentType, int childType);
  std::vector<int> GetChildTypes(int parentType) const;
  // 0 for none.
  int GetParentType(int childType) const;

  void Register(int type, Runtime::Handle<RedDotItem> item);
  void Register(const std::vector<int>& types, Runtime::Handle<RedDotItem> item);
  void Unregister(Runtime::Handle<RedDotItem> item);

  // Whether the type's own logic shows, or that of any descendant.
  bool Check(int type);
  bool Check(const std::vector<int>& types);
  void NotifyAll(int type);
  std::shared_ptr<RedDotBase> GetRedDotLogic(int type) const;
  // The largest among the type and its descendants, and at least 0.
  int GetNumber(int type);
  int GetNumber(const std::vector<int>& types);

 private:
  REFLECTED(RedDotComponent);

  void Update() override;
  void OnDestroy() override;

  // Visits the type and its descendants, each once and children in order, until `visit` answers true.
  template <class Visit>
  bool Walk(int type, Visit visit);

  std::map<int, std::shared_ptr<RedDotBase>> m_LogicByType;
  std::map<int, std::vector<Runtime::Handle<RedDotItem>>> m_ItemsByType;
  bool m_IsInitialized = false;
  std::map<int, std::vector<int>> m_ChildTypesByParentType;
  std::map<int, int> m_ParentTypeByChildType;
  std::map<int, bool> m_ShowStateByType;
  std::vector<int> m_VisitedTypes;
  std::vector<int> m_TypeStack;
  std::vector<int> m_NotifyStack;
  std::vector<int> m_NotifyVisitedTypes;
  std::vector<int> m_EmptyTypesScratch;
  std::shared_ptr<Runtime::Lua::Environment> m_LuaEnv;
  ILuaRedDotManager m_LuaManager;
};

}  // namespace GamePlay
