/*
 * Switches page objects on and off by index, with each button's target worked out from its slot
 * when the component starts.
 */
#include "client/ui/framework/widgets/showcase_pager.h"

#include "client/ui/framework/widgets/ui_button.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"

namespace Engine {

using namespace Runtime;

void ShowcasePager::Start() {
  for (size_t i = 0; i < m_Buttons.size(); ++i) {
    if (!m_Buttons[i]) continue;
    // The page count is read at the click: with 3 pages, the button in slot 2 gives 3 % 3 = 0.
    m_Buttons[i]->OnClicked = [pager = Handle<ShowcasePager>(this), next = static_cast<int>(i + 1)](Handle<UIButton>) {
      if (pager) pager->ShowPage(next % static_cast<int>(pager->m_Pages.size()));
    };
  }
}

// An index outside the list switches off all the pages.
void ShowcasePager::ShowPage(int index) {
  for (size_t i = 0; i < m_Pages.size(); ++i)
    if (m_Pages[i]) m_Pages[i]->SetActive(static_cast<int>(i) == index);
}

REFLECT(ShowcasePager, type) {
  type.Saved("m_Pages", &ShowcasePager::m_Pages);
  type.Saved("m_Buttons", &ShowcasePager::m_Buttons);
  type.Method("ShowPage", &ShowcasePager::ShowPage);
}

}  // namespace Engine
