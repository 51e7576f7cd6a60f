/*
 * Fills the widgets of a demo page from Start, each only if the scene has set its handle. List,
 * slider, mask and web view are started at once, while the tip waits in a routine because it needs
 * the final place of the first hole.
 */
#include "client/ui/framework/widgets/widgets_showcase.h"

#include "client/ui/framework/chapters/ui_chapter_list.h"
#include "client/ui/framework/guide/ui_guide_mask.h"
#include "client/ui/framework/guide/ui_tap_tip.h"
#include "client/ui/framework/widgets/ui_slider.h"
#include "client/ui/framework/widgets/ui_web_view.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/text/text.h"

namespace Engine {

using namespace Runtime;

namespace {

// Indexed by the entry's number. A new chapter needs both a name here and a higher kChapters, or
// the last pointers would be null.
constexpr const char* kChapterNames[WidgetsShowcase::kChapters] = {
    "Prologue · 序章", "Harbour · 港口 · 港", "Lighthouse · 灯塔 · 灯台", "Storm · 风暴 · 嵐", "Dawn · 黎明 · 夜明け"};

}  // namespace

void WidgetsShowcase::Start() {
  if (m_Chapters) {
    // Set before ReLoad, so that the callback is in place when the entries are created. It holds
    // its own copy of the list's handle and uses the index to find the entry's text.
    m_Chapters->SetItemCreatAciton([chapters = m_Chapters](Lua::Table, int index) {
      const auto name = chapters->Items()[index]->GetComponentInChildren<Text>();
      if (name && index < kChapters) name->SetText(kChapterNames[index]);
    });
    m_Chapters->ReLoad(kChapters, kChapters);
  }
  if (m_Slider) m_Slider->DoSliderUpAnimation(2, 30, {100, 120, 150}, 4, {});
  if (m_Mask) {
    for (int i = 0; i < static_cast<int>(m_Holes.size()); ++i) m_Mask->SetTarget(i, m_Holes[i]);
  }
  // The host is read from the settings, so the page follows the configured server.
  if (m_Web) m_Web->Load(fmt::format("https://{}/notice/index.html", AppSettings::Text("hosts.production")));
  StartRoutine(PointAtTheFirstHole(this));
}

// Once layout has placed the entries.
Routine WidgetsShowcase::PointAtTheFirstHole(Handle<WidgetsShowcase> showcase) {
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();
  // Tested after the wait, right before use. Without a hole there is nothing to point at.
  if (!showcase->m_Tip || showcase->m_Holes.empty()) co_return;
  showcase->m_Tip->SetPosition(showcase->m_Holes[0].As<RectTransform>(), GamePlay::Direction::Down);
  showcase->m_Tip->Show();
}

REFLECT(WidgetsShowcase, type) {
  type.Saved("m_Slider", &WidgetsShowcase::m_Slider);
  type.Saved("m_Chapters", &WidgetsShowcase::m_Chapters);
  type.Saved("m_Mask", &WidgetsShowcase::m_Mask);
  type.Saved("m_Tip", &WidgetsShowcase::m_Tip);
  type.Saved("m_Web", &WidgetsShowcase::m_Web);
  type.Saved("m_Holes", &WidgetsShowcase::m_Holes);
}

}  // namespace Engine
