/*
 * Keeps a list of buttons of which one is selected, styles them to show it and moves a shared
 * graphic to the selected one. Clicks, the default choice and changes of count all pass through
 * SelectTab, which restyles, places the graphic and, for a user's choice, raises OnTabSelected.
 * m_LastSelectedTab is the selection itself, so it must be cleared when its tab goes. Entries of
 * m_Tabs may be null, and the loops skip them.
 */
#include "client/ui/framework/widgets/ui_tab_bar.h"

#include <algorithm>

#include "client/foundation/component_helper.h"
#include "client/foundation/utils/timing.h"
#include "client/foundation/utils/ui.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "runtime/motion/shortcuts/transform_tweens.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"

namespace Engine {

using namespace Runtime;

// Buttons found below the bar are appended to those already in m_Tabs. When none is found, the
// first layout and selection are left to a later call such as SetCount. The default is selected
// without an event.
void UITabBar::Awake() {
  const auto found = ComponentHelper::GetComponentsInChildrenOnly<UIButton>(GetTransform(), true);
  m_Tabs.insert(m_Tabs.end(), found.begin(), found.end());
  if (found.empty()) return;
  RebuildLayout();
  SelectTab(m_DefaultTabIndex, false);
}

void UITabBar::OnEnable() {
  for (const auto& tab : m_Tabs)
    if (tab) tab->OnClicked = {this, &UITabBar::OnTabClicked};
}

// Undoes OnEnable, so a disabled bar does not answer clicks.
void UITabBar::OnDisable() {
  for (const auto& tab : m_Tabs)
    if (tab) tab->OnClicked = nullptr;
}

// The tab's own image has one pair of colours; its text and child images share the other. A font
// size of 0 leaves the button's size as it is.
void UITabBar::Style(UIButton& tab, bool active) const {
  tab.SetImageColor(active ? m_ActiveTabColor : m_InactiveTabColor);
  tab.SetTextColor(active ? m_ActiveColor : m_InactiveColor);
  tab.SetChildrenImageColor(active ? m_ActiveColor : m_InactiveColor);
  if (const int size = active ? m_ActiveFontSize : m_InactiveFontSize; size > 0) tab.SetFontSize(size);
  tab.SetSelected(active);
}

void UITabBar::SelectTab(int index, bool triggerEvent) {
  if (index < 0 || index >= static_cast<int>(m_Tabs.size())) return;
  const auto tab = m_Tabs[index];
  // Choosing the selected tab again does nothing and raises no event.
  if (!tab || tab == m_LastSelectedTab) return;
  // Once something is selected, the previous tab is the one that needs restyling. Without a
  // selection the state of the others is unknown, so all of them are set to inactive.
  if (m_LastSelectedTab) {
    Style(*m_LastSelectedTab, false);
  } else {
    for (const auto& other : m_Tabs)
      if (other && other != tab) Style(*other, false);
  }
  Style(*tab, true);
  m_LastSelectedTab = tab;

  if (m_SelectedGraphic) {
    const bool first = std::exchange(m_IsFirstFrame, false);
    // The first placement gives layout a frame to place the tabs.
    if (first && triggerEvent) {
      // Handles are captured, so a bar or tab destroyed during that frame is passed over.
      Utils::DelayFrames(1, [bar = Handle<UITabBar>(this), tab] {
        if (bar && tab) bar->PlaceGraphic(*tab, true);
      });
    } else if (first) {
      // Reads the selection after the frame, so a choice made in between decides where the graphic
      // lands.
      Utils::DelayFrames(1, [bar = Handle<UITabBar>(this)] {
        if (bar) bar->PlaceGraphicUnderSelected();
      });
    } else {
      // Here triggerEvent also picks the movement: a choice with an event slides, a silent one
      // jumps.
      PlaceGraphic(*tab, triggerEvent);
    }
  }
  // Raised last, so a handler sees the new selection already in place.
  if (triggerEvent) OnTabSelected(index, tab);
}

void UITabBar::PlaceGraphic(const UIButton& tab, bool slide) {
  if (!m_SelectedGraphic) return;
  const float x = tab.GetTransform()->Position().x;
  if (slide) {
    TweenMoveAxis(*m_SelectedGraphic, 0, x, kSlideSeconds);
  } else {
    auto position = m_SelectedGraphic->Position();
    position.x = x;
    m_SelectedGraphic->SetPosition(position);
  }
}

void UITabBar::PlaceGraphicUnderSelected() {
  if (m_LastSelectedTab) PlaceGraphic(*m_LastSelectedTab, false);
}

void UITabBar::OnTabClicked(Handle<UIButton> tab) {
  const auto found = std::find(m_Tabs.begin(), m_Tabs.end(), tab);
  // A button that is not in the list becomes -1, which SelectTab rejects.
  SelectTab(found == m_Tabs.end() ? -1 : static_cast<int>(found - m_Tabs.begin()), true);
}

// An unchanged count returns early and keeps the selection. Any other count ends with the default
// tab selected silently: with 5 tabs, the third selected and a default of 0, SetCount(6) goes back
// to the first.
void UITabBar::SetCount(int count) {
  count = std::max(count, 0);
  if (static_cast<int>(m_Tabs.size()) == count) return;
  while (static_cast<int>(m_Tabs.size()) > count) {
    const auto surplus = m_Tabs.back();
    m_Tabs.pop_back();
    if (!surplus) continue;
    // Otherwise SelectTab would take a removed tab for the current one and leave the remaining
    // tabs unstyled.
    if (surplus == m_LastSelectedTab) m_LastSelectedTab = nullptr;
    Destroy(surplus->GetGameObject());
  }
  // Without a template nothing is made, and the bar stays shorter than asked.
  while (m_DotTabPrefab && static_cast<int>(m_Tabs.size()) < count) {
    const auto dot = Instantiate(m_DotTabPrefab, m_DotsContainer ? m_DotsContainer : GetTransform());
    dot->SetActive(true);
    m_Tabs.push_back(dot->GetComponent<UIButton>());
  }
  // Layout comes before the selection, because the graphic is placed by the position of the tab.
  RebuildLayout();
  SelectTab(m_DefaultTabIndex, false);
}

void UITabBar::RebuildLayout() { Utils::UI::RebuildLayout(GetTransform().As<RectTransform>(), true); }

ZUVI_WIDGET_KIND(UIWidgetType::TabBar, UITabBar)

REFLECT(UITabBar, type) {
  type.Saved("m_Tabs", &UITabBar::m_Tabs);
  type.Saved("m_ActiveTabColor", &UITabBar::m_ActiveTabColor);
  type.Saved("m_InactiveTabColor", &UITabBar::m_InactiveTabColor);
  type.Saved("m_ActiveColor", &UITabBar::m_ActiveColor);
  type.Saved("m_InactiveColor", &UITabBar::m_InactiveColor);
  type.Saved("m_DisabledTabColor", &UITabBar::m_DisabledTabColor);
  type.Saved("m_ActiveFontSize", &UITabBar::m_ActiveFontSize);
  type.Saved("m_InactiveFontSize", &UITabBar::m_InactiveFontSize);
  type.Saved("m_SelectedGraphic", &UITabBar::m_SelectedGraphic);
  type.Saved("m_DefaultTabIndex", &UITabBar::m_DefaultTabIndex);
  type.Saved("m_DotTabPrefab", &UITabBar::m_DotTabPrefab);
  type.Saved("m_DotsContainer", &UITabBar::m_DotsContainer);
  type.Property("Tabs", &UITabBar::Tabs);
  type.Method("SelectTab", &UITabBar::SelectTab);
  type.Method("SetCount", &UITabBar::SetCount);
  type.Field("OnTabSelected", &UITabBar::OnTabSelected);
}

}  // namespace Engine
