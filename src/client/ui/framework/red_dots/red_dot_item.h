#pragma once

#include <map>
#include <optional>
#include <vector>

#include "client/scripting/lua_enum_selector.h"
#include "runtime/core/callback.h"
#include "runtime/scene/behaviour.h"

namespace Engine {
class UIText;
}

namespace GamePlay {

// A badge on the UI, bound to red-dot types: a dot while any of them shows, or in its place a number badge (the
// parent of the number text) while they count something. It keeps the last state of each type it was told.
class RedDotItem final : public Runtime::Behaviour {
 public:
  // Answers whether it is now visible.
  bool UpdateState(int type, bool visible);
  void SetVisible(bool visible, bool forceRefresh = false);
  void RefreshNumber(bool visible);
  const std::vector<int>& GetBoundTypes();
  bool HasBoundTypes() { return !GetBoundTypes().empty(); }
  bool IsVisible() const { return m_IsVisible; }
  // Nothing for no list: the badge is hidden and its types stay.
  void ReRegisterTypes(std::optional<std::vector<int>> types);

  void OnSavedFieldsChanged() override;

  // When set, it decides the visibility in place of the types.
  Runtime::Callback<bool()> m_CustomCheck;

 private:
  REFLECTED(RedDotItem);

  void Awake() override;
  void OnDestroy() override;

  bool InitialVisibility();

  Runtime::Handle<Runtime::GameObject> m_RedDot;
  Runtime::Handle<Engine::UIText> m_RedDotText;
  std::optional<Engine::LuaEnumSelectorList> m_RedDotTypes = Engine::LuaEnumSelectorList();
  bool m_IsVisible = false;
  bool m_HasInitialized = false;
  std::optional<std::map<int, bool>> m_VisibleByType;
  std::vector<int> m_BoundTypesCache;
  bool m_BoundTypesDirty = true;
};

}  // namespace GamePlay
