/*
 * Sets up the Lua host, event system and canvas shared by the list tests, and builds list
 * hierarchies as JSON. Each cell is a Lua panel that writes the data index it is given into its
 * label, so a test can compare what a cell shows with what the list asked for. A table is made
 * with `MakeTable`, stepped with `Ready` and given its callback by `Fill`; `ReloadWhileFilling`
 * wraps that callback and so has to come after `Fill`. `Shown` works from geometry instead,
 * comparing cell rectangles with that of the list.
 */
#include "tests/client/ui/lists/list_fixture.h"

#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/events/raycaster.h"

namespace Testing {

using namespace Runtime;

namespace {

// `Bind` takes the first entry of the binder, so the label must stay at index 0 of `WidgetDatas`.
// `Show` is what the callback set by `Fill` calls.
const Assets kCell = {{"Lua/UI/ListCell.lua.txt", R"(
  function New(panel)
    local cell = {}
    function cell:Bind(binder) self.label = binder.WidgetDatas[0]:GetComponent() end
    function cell:Show(index) self.label.text = tostring(index) end
    return cell
  end)"}};

}  // namespace

ListTest::ListTest() : host("editor", kCell) {
  // A fatal assertion cannot be used in a constructor, so a failed start is recorded and the body
  // goes on.
  EXPECT_TRUE(host.Start());
  events = GameObject::Make("events")->AddComponent<EventSystem>();
  canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>();
  canvas->GetGameObject()->AddComponent<GraphicRaycaster>();
  host.app.Step();
}

ListTest::~ListTest() {
  // Quitting first lets errors raised during shutdown count too. A test that expects an error must
  // take it before it ends.
  host.app.Quit();
  EXPECT_EQ(host.app.TakeErrors(), std::vector<std::string>());
}

std::string ListTest::ListJson(std::string_view list, const Shape& shape) const {
  const bool vertical = !shape.horizontal;
  // The cell's anchor reference point is the content's corner where the list starts.
  const std::string anchor = vertical ? (shape.reverse ? "[0, 0]" : "[0, 1]") : (shape.reverse ? "[1, 0]" : "[0, 0]");
  // The arguments follow the order of the bare braces, and booleans print as JSON `true` and
  // `false`. `scrollRect` and `settings` come right after a value, hence their leading comma. A
  // table takes its spacing as a pair and has an active template; other lists get one number, that
  // of the scroll axis, and an inactive template.
  return fmt::format(
      R"({{"name": "list", "rect": {{"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
                                     "m_AnchoredPosition": [50, 100], "m_SizeDelta": [{}, {}]}},
        "components": [
          {{"type": "Image", "m_Color": "#FFFFFF10"}},
          {{"type": "ScrollRect", "m_Content": {{"ref": "Content"}}, "m_Horizontal": {}, "m_Vertical": {} {}}},
          {{"type": "{}", "m_ScrollDirection": "{}", "m_ScrollReverse": {}, "m_Template": {{"ref": "Content/Cell"}},
            "m_Spacing": {}, "m_ContentPadding": {} {}}}],
        "children": [
          {{"name": "Content", "rect": {{"m_Pivot": [0, 1]}},
            "children": [
              {{"name": "Cell", "active": {}, "rect": {{"m_AnchorMin": {}, "m_AnchorMax": {}, "m_SizeDelta": [{}, {}]}},
                "components": [
                  {{"type": "UIWidgetBinder", "WidgetDatas": [{{"Name": "txtIndex", "WidgetType": "Text",
                                                               "WidgetObject": {{"ref": "Label"}}}}]}},
                  {{"type": "UIPanel", "m_TextAsset": {{"asset": "Assets/Main/Lua/UI/ListCell.lua.txt"}}}},
                  {{"type": "UILuaScrollCell"}}, {{"type": "CanvasGroup"}}],
                "children": [
                  {{"name": "Label", "rect": {{"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}},
                    "components": [{{"type": "TextMesh"}}, {{"type": "UIText"}}]}}]}}]}}]}})",
      shape.view.x, shape.view.y, !vertical, vertical, shape.scrollRect, list, vertical ? "Vertical" : "Horizontal",
      shape.reverse,
      list == "UITableView" ? fmt::format("[{}, {}]", shape.spacing.x, shape.spacing.y)
                            : fmt::format("{}", vertical ? shape.spacing.y : shape.spacing.x),
      shape.padding, shape.settings, list == "UITableView", anchor, anchor, shape.cell.x, shape.cell.y);
}

Handle<Engine::UITableView> ListTest::MakeTable(const Shape& shape) {
  return host.app.Spawn(ListJson("UITableView", shape), canvas->GetTransform())->GetComponent<Engine::UITableView>();
}

void ListTest::Ready(const Handle<Engine::UITableView>& table) {
  host.app.StepUntil([&] { return table->IsReady(); });
}

void ListTest::Fill(const Handle<Component>& list) const {
  // The global stays bound to the last list filled, and `ReloadWhileFilling` works on that one.
  Lua().Globals().Set("list", list);
  Lua().DoString("list.OnUpdateContent = function(index, cell) cell:GetTable():Show(index) end");
}

void ListTest::ReloadWhileFilling(int index, std::string_view reload) const {
  // The flag is raised before the chunk runs, so a chunk that fills the same index again at once
  // does not start another reload. The index is filled first, then the reload happens inside the
  // callback.
  Lua().DoString(fmt::format(R"(
    local fill = list.OnUpdateContent
    reloaded = false
    list.OnUpdateContent = function(index, cell)
      fill(index, cell)
      if index == {} and not reloaded then reloaded = true {} end
    end)",
                             index, reload));
}

std::string ListTest::Label(const Handle<Engine::UIScrollCell>& cell) {
  return cell->GetGameObject()
      ->GetTransform()
      ->Find("Label")
      ->GetGameObject()
      ->GetComponent<Engine::UIText>()
      ->GetText();
}

Rect ListTest::WorldRect(const RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  // Two opposite corners are enough only for a rectangle that is not rotated.
  return Rect::FromMinMax(corners[0].Xy(), corners[2].Xy());
}

std::vector<int> ListTest::Shown(const Handle<Component>& list) {
  const Rect view = WorldRect(*list->GetRectTransform());
  std::vector<int> shown;
  for (const auto& cell : list->GetGameObject()->GetComponentsInChildren<Engine::UIScrollCell>()) {
    const Rect area = WorldRect(*cell->Rect());
    // The margin of half a unit keeps out cells that merely touch the edge: with a view ending at
    // 500, a cell starting at 500 fails 500 < 499.5.
    const bool overlaps = area.XMin() < view.XMax() - 0.5f && area.XMax() > view.XMin() + 0.5f &&
                          area.YMin() < view.YMax() - 0.5f && area.YMax() > view.YMin() + 0.5f;
    if (overlaps) shown.push_back(cell->DataIndex());
  }
  // Cells come in hierarchy order, which need not be data order. An index shown by two cells stays
  // in the result twice.
  std::ranges::sort(shown);
  return shown;
}

}  // namespace Testing
