#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "bench/bench.h"
#include "bench/lua_client.h"
#include "client/ui/lists/ui_scroll_view.h"
#include "client/ui/lists/ui_table_view.h"
#include "framework/pools/reference_pool.h"
#include "runtime/core/list_pool.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/events/pointer_event_data.h"

using namespace Runtime;

namespace {

constexpr int kFrames = 120;
constexpr float kStep = 10;  // units a frame, for 1200 units in all

// The cell of the lists, which shows its index as text, as a script would fill a real list.
constexpr char kCell[] = R"(
  function New(panel)
    local cell = {}
    function cell:Bind(binder) self.label = binder.WidgetDatas[0]:GetComponent() end
    function cell:Show(index) self.label.text = tostring(index) end
    return cell
  end)";

std::string ListJson(std::string_view list, bool table) {
  return fmt::format(
      R"({{"name": "list", "rect": {{"m_SizeDelta": [600, 800]}},
        "components": [
          {{"type": "Image"}}, {{"type": "ScrollRect", "m_Content": {{"ref": "Content"}}, "m_Horizontal": false}},
          {{"type": "{}", "m_Template": {{"ref": "Content/Cell"}}, "m_Spacing": {}}}],
        "children": [{{"name": "Content", "rect": {{"m_Pivot": [0, 1]}}, "children": [
          {{"name": "Cell", "rect": {{"m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_SizeDelta": [200, 100]}},
            "components": [
              {{"type": "UIWidgetBinder", "WidgetDatas": [{{"Name": "txt", "WidgetType": "Text", "WidgetObject": {{"ref": "Label"}}}}]}},
              {{"type": "UIPanel", "m_TextAsset": {{"asset": "Assets/Main/Lua/UI/BenchCell.lua.txt"}}}},
              {{"type": "UILuaScrollCell"}}],
            "children": [{{"name": "Label", "rect": {{}}, "components": [{{"type": "TextMesh"}}, {{"type": "UIText"}}]}}]}}]}}]}})",
      list, table ? "[0, 0]" : "0");
}

// The client, whose lists' cells show their indexes.
class ListsClient : public Bench::LuaClient {
 public:
  ListsClient() : LuaClient({{"Assets/Main/Lua/UI/BenchCell.lua.txt", kCell}}) {
    // Over the screen, so that a drag of a pixel moves a list by a unit however the camera sees it.
    Canvas()->SetMode(CanvasMode::Overlay);
    Lua().DoString("fill = function(index, cell) cell:GetTable():Show(index) end");
  }

  Lua::Function Fill() const { return Lua().Globals().Get<Lua::Function>("fill"); }

  template <class List>
  Handle<List> Make(std::string_view name, bool table) {
    const auto list = Spawn(ListJson(name, table))->GetComponent<List>();
    Lua().Globals().Set("list", list);
    Lua().DoString("list.OnUpdateContent = fill");
    return list;
  }

  // The same finger movement over the list, a frame at a time; answers the processor time of those frames.
  double Drag(const Handle<ScrollRect>& scrollRect) {
    m_Dragged = scrollRect;
    PointerEventData& event = *m_Pointer;
    event.button = MouseButton::Left;
    event.position = scrollRect->ScreenRect().Center() - Vector2(0, kFrames * kStep / 2);
    scrollRect->OnBeginDrag(event);
    // Timed as a whole, and with a small capture, so that the timing itself allocates nothing a frame.
    const double seconds = Bench::ThreadSeconds([this] {
      for (int frame = 0; frame < kFrames; ++frame) {
        m_Pointer->position.y += kStep;
        m_Dragged->OnDrag(*m_Pointer);
        Step();
      }
    });
    scrollRect->OnEndDrag(event);
    scrollRect->StopMovement();
    return seconds;
  }
  // To the thirtieth row, so that the drag sees only rows with data, as it would in the middle of a long list.
  void Rewind(const Handle<ScrollRect>& scrollRect) {
    scrollRect->Content()->SetAnchoredPosition({0, 3000});
    for (int i = 0; i < 3; ++i) Step();
  }

 private:
  std::shared_ptr<PointerEventData> m_Pointer = PointerEventData::Create();
  Handle<ScrollRect> m_Dragged;
};

template <class List>
void CompareDrags(ListsClient& client, std::string_view name, bool table, std::string_view what) {
  const auto small = client.Make<List>(name, table);
  const auto large = client.Make<List>(name, table);
  client.Step();
  client.Step();
  // A row of a table holds three cells.
  const int perRow = table ? 3 : 1;
  small->Reload(100 * perRow);
  large->Reload(100000 * perRow);
  client.Step();
  client.Rewind(small->template GetComponent<ScrollRect>());
  client.Rewind(large->template GetComponent<ScrollRect>());
  const auto smallRect = small->template GetComponent<ScrollRect>();
  const auto largeRect = large->template GetComponent<ScrollRect>();
  // Warm: every cell that the drag needs exists.
  for (int round = 0; round < 3; ++round) {
    for (const auto& rect : {smallRect, largeRect}) {
      client.Drag(rect);
      client.Rewind(rect);
    }
  }

  double smallest = INFINITY;
  double largest = INFINITY;
  // Each on the screen alone, so that the canvas draws the same for both.
  const auto alone = [&](const Handle<List>& shown, const Handle<List>& hidden) {
    hidden->GetGameObject()->SetActive(false);
    shown->GetGameObject()->SetActive(true);
    client.Step();
  };
  for (int round = 0; round < 15; ++round) {
    alone(small, large);
    smallest = std::min(smallest, client.Drag(smallRect));
    client.Rewind(smallRect);
    alone(large, small);
    largest = std::min(largest, client.Drag(largeRect));
    client.Rewind(largeRect);
  }
  Bench::Report(fmt::format("{}: a frame of dragging 100,000 rows / 100 rows", what), largest / smallest, 1.1);

  // What a frame allocates beyond a frame of the same lists at rest, and what the drag makes.
  const size_t objects = Object::LiveCount();
  const size_t idle = Bench::CountAllocations([&] {
    for (int frame = 0; frame < kFrames; ++frame) client.Step();
  });
  client.Lua().DoString("quiet = function(index, cell) local table = cell:GetTable() end");
  client.Lua().Globals().Set("list", large);
  client.Lua().DoString("list.OnUpdateContent = quiet");
  const size_t dragging = Bench::CountAllocations([&] { client.Drag(largeRect); });
  client.Rewind(largeRect);
  Bench::Report(fmt::format("{}: allocations a frame of dragging, beyond a frame at rest", what),
                (static_cast<double>(dragging) - static_cast<double>(idle)) / kFrames, 0);
  Bench::Report(fmt::format("{}: objects made by a warm drag", what),
                static_cast<double>(Object::LiveCount()) - static_cast<double>(objects), 0);
  Destroy(small->GetGameObject());
  Destroy(large->GetGameObject());
  client.Step();
}

size_t LiveObjectsOf(const Handle<Component>& list) {
  return list->GetGameObject()->GetComponentsInChildren<Transform>(true).size();
}

}  // namespace

BENCH(TableScrolling) {
  ListsClient client;
  CompareDrags<Engine::UITableView>(client, "UITableView", true, "table");

  // However long the list, it holds what one screen needs.
  const auto small = client.Make<Engine::UITableView>("UITableView", true);
  const auto large = client.Make<Engine::UITableView>("UITableView", true);
  client.Step();
  client.Step();
  small->Reload(300);
  large->Reload(300000);
  client.Step();
  client.Drag(small->GetScrollRect());
  client.Drag(large->GetScrollRect());
  Bench::Report("table: scene objects of 100,000 rows less those of 100 rows",
                static_cast<double>(LiveObjectsOf(large)) - static_cast<double>(LiveObjectsOf(small)), 0);
}

BENCH(ScrollViewScrolling) {
  ListsClient client;
  CompareDrags<Engine::UIScrollView>(client, "UIScrollView", false, "scroll view");
}

BENCH(TableReloads) {
  ListsClient client;
  const auto table = client.Make<Engine::UITableView>("UITableView", true);
  client.Step();
  client.Step();
  table->Reload(1000);
  client.Step();
  const auto data = table->Data();
  const Lua::Function fill = client.Fill();
  Bench::Compare(
      "a reload keeping the offset / the Lua fill of every live cell by hand", 1.3, [&] { table->Reload(data, true); },
      [&] {
        auto cells = table->GetAllCells();
        for (const auto& cell : cells) {
          if (cell->GetGameObject()->IsActiveSelf()) fill.Call(cell->DataIndex(), cell);
        }
        ListPool<Handle<Engine::UIScrollCell>>::Release(std::move(cells));
      });

  table->Reload(100, false);
  client.Step();
  const int spares = Framework::ReferencePool::SpareCount();
  const size_t objects = Object::LiveCount();
  for (int round = 0; round < 1000; ++round) table->Reload(100, false);
  client.Step();
  Bench::Report("spare records gained over 1,000 count reloads", Framework::ReferencePool::SpareCount() - spares, 0);
  Bench::Report("live objects gained over 1,000 count reloads",
                static_cast<double>(Object::LiveCount()) - static_cast<double>(objects), 0);
}
