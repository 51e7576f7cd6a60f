#pragma once

#include "client/ui/lists/ui_scroll_list.h"
#include "runtime/scene/behaviour.h"

namespace Engine {

// An item of the showcase's legacy list: its label names the place that its number stands for, in three languages.
class LegacyShowcaseItem final : public SelectableItem {
 protected:
  void OnData() override;

 private:
  REFLECTED(LegacyShowcaseItem);
};

// Gives the legacy list of the lists showcase its data and a selection, which no script can: the list has no script
// side. For the scene "Lists" and the tests that look at its second page.
class LegacyListShowcase final : public Runtime::Behaviour {
 private:
  REFLECTED(LegacyListShowcase);

  void Start() override;

  Runtime::Handle<UIScrollList> m_List;
  Runtime::Handle<Runtime::GameObject> m_Item;
  int m_Count = 9;
  int m_Selected = 2;
};

}  // namespace Engine
