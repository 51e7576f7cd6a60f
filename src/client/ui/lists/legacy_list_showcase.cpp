/*
 * Fills a legacy scroll list with the numbers from 0 up and shows a place name for each one. Start
 * hands the list its item template, its data and its selection in that order, and each item then
 * turns its own number into a label in OnData.
 */
#include "client/ui/lists/legacy_list_showcase.h"

#include <array>
#include <numeric>
#include <vector>

#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Engine {

using namespace Runtime;

namespace {

constexpr std::array kPlaces{"Harbour · 港口 · 港",  "Lantern · 灯笼 · 提灯",    "Garden · 花园 · 庭園",
                             "Station · 车站 · 駅",  "Letter · 信件 · 手紙",     "Bridge · 桥 · 橋",
                             "Market · 集市 · 市場", "Lighthouse · 灯塔 · 灯台", "Festival · 节日 · 祭り"};

}  // namespace

void LegacyShowcaseItem::OnData() {
  const auto label = GetGameObject()->GetComponentInChildren<TextMesh>(true);
  const auto number = Data().AsInteger();
  // An item without a label, or with data that is not an integer, keeps the text it has.
  if (!label || !number) return;
  // The names repeat after nine: number 11 shows entry 2, the garden.
  label->SetText(kPlaces[static_cast<size_t>(*number) % kPlaces.size()]);
}

void LegacyListShowcase::Start() {
  if (!m_List || !m_Item) return;
  m_List->SetItemRender(m_Item);
  // A negative count becomes an empty list; cast to size_t unclamped, it would ask for an enormous
  // vector.
  std::vector<int> numbers(static_cast<size_t>(std::max(0, m_Count)));
  std::iota(numbers.begin(), numbers.end(), 0);
  m_List->SetDataProvider(numbers);
  m_List->SetSelectedIndex(m_Selected);
}

REFLECT(LegacyShowcaseItem, type) {}

REFLECT(LegacyListShowcase, type) {
  type.Saved("m_List", &LegacyListShowcase::m_List);
  type.Saved("m_Item", &LegacyListShowcase::m_Item);
  type.Saved("m_Count", &LegacyListShowcase::m_Count);
  type.Saved("m_Selected", &LegacyListShowcase::m_Selected);
}

}  // namespace Engine
