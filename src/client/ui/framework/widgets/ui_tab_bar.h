#pragma once

#include <vector>

#include "runtime/core/callback.h"
#include "runtime/core/maths/color.h"
#include "runtime/scene/behaviour.h"

namespace Engine {

class UIButton;

// A strip of tabs, which are form buttons: those below it when it wakes, and dots made from a template. One is
// selected at a time and styled as such; a shared graphic slides under it. Scripts hear of a user's choice.
class UITabBar final : public Runtime::Behaviour {
 public:
  static constexpr float kSlideSeconds = 0.1f;

  const std::vector<Runtime::Handle<UIButton>>& Tabs() const { return m_Tabs; }
  void SelectTab(int index, bool triggerEvent);
  // Leaves the bar with that many tabs: dots are made for the missing ones, the last ones go when there are more.
  void SetCount(int count);

  Runtime::Callback<void(int, Runtime::Handle<UIButton>)> OnTabSelected;

 private:
  REFLECTED(UITabBar);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnTabSelected = nullptr; }

  void Style(UIButton& tab, bool active) const;
  void OnTabClicked(Runtime::Handle<UIButton> tab);
  void RebuildLayout();
  // Only the x of the graphic follows the tab.
  void PlaceGraphic(const UIButton& tab, bool slide);
  void PlaceGraphicUnderSelected();

  std::vector<Runtime::Handle<UIButton>> m_Tabs;
  Runtime::Color m_ActiveTabColor = Runtime::Color::White();
  Runtime::Color m_InactiveTabColor = Runtime::Color::Black();
  Runtime::Color m_ActiveColor = Runtime::Color::White();
  Runtime::Color m_InactiveColor = Runtime::Color::Black();
  Runtime::Color m_DisabledTabColor{0.5f, 0.5f, 0.5f, 1};
  int m_ActiveFontSize = 0;
  int m_InactiveFontSize = 0;
  Runtime::Handle<Runtime::Transform> m_SelectedGraphic;
  int m_DefaultTabIndex = 0;
  Runtime::Handle<UIButton> m_LastSelectedTab;
  bool m_IsFirstFrame = true;
  Runtime::Handle<Runtime::GameObject> m_DotTabPrefab;
  Runtime::Handle<Runtime::Transform> m_DotsContainer;
};

}  // namespace Engine
