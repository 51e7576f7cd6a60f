/*
 * Measures the list widgets other than the main one, along with the accordion and the grid, for
 * work and objects that should not grow. Each benchmark spawns its widgets from JSON under a Lua
 * client's canvas, fills them through Lua or C++ and steps frames by hand. Three kinds of figure
 * come out: allocations a frame beyond those of an idle client, the time with many entries over
 * the time with few, and live objects gained by repeated rebuilds. The helpers at the top produce
 * these figures and depend on one subject being active at a time, which is why the benchmarks
 * switch widgets off as they go.
 */
#include <fmt/format.h>

#include <cmath>

#include "bench/bench.h"
#include "bench/lua_client.h"
#include "client/ui/grid/ui_grid.h"
#include "client/ui/lists/ui_banner.h"
#include "client/ui/lists/ui_circular_list.h"
#include "client/ui/lists/ui_foldable_view.h"
#include "client/ui/lists/ui_item_scroll_view.h"
#include "client/ui/lists/ui_item_selector.h"
#include "client/ui/lists/ui_scroll_list.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/graphics/graphic.h"

using namespace Runtime;

namespace {

// The length of a measured run. A function passed to AllocationsAFrame must step exactly this many
// frames, since the count is divided by it.
constexpr int kFrames = 120;

// The smallest page a panel can use here: New returns a table whose Bind does nothing, so the
// figures hold the widgets' cost and not a script's.
constexpr char kPanel[] = R"(
  function New(panel)
    local page = {}
    function page:Bind(binder) end
    return page
  end)";

// Part of a component list, put after an Image through a {} in the templates below. As an argument
// to fmt its braces are not doubled. The asset path has to match the file given to the client.
constexpr char kPanelComponents[] =
    R"({"type": "UIWidgetBinder"}, {"type": "UIPanel", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/BenchPanel.lua.txt"}})";

class Client : public Bench::LuaClient {
 public:
  Client() : LuaClient({{"Assets/Main/Lua/UI/BenchPanel.lua.txt", kPanel}}) {}

  // Of `frames`, which steps kFrames frames (by default doing nothing else), beyond as many frames with `subject`
  // switched off.
  double AllocationsAFrame(const Handle<GameObject>& subject, const Bench::Work& frames = {}) {
    // The idle run comes first and is the baseline for what the client allocates by itself. With
    // 240 allocations idle and 600 busy over 120 frames, the result is 3.
    subject->SetActive(false);
    Step(2);
    const size_t idle = Bench::CountAllocations([&] { Step(kFrames); });
    subject->SetActive(true);
    // Two frames take up the cost of switching on, which would otherwise be counted as a cost of
    // running.
    Step(2);
    const size_t busy = Bench::CountAllocations(frames ? frames : [&] { Step(kFrames); });
    // Converted before subtracting, because the counts are unsigned and a busy run below the idle
    // one would wrap round. The subject is left active.
    return (static_cast<double>(busy) - static_cast<double>(idle)) / kFrames;
  }
};

// Ten turns of `work` on each of two lists, each shown `alone` in its turn: the best thread time of the larger over the
// best of the smaller.
template <class List, class Show, class Work>
double LargerOverSmaller(const List& small, const List& large, Show alone, Work work) {
  // Infinity lets the first round replace both values.
  double smallest = INFINITY, largest = INFINITY;
  // The lists take turns within each round, so that a slow spell of the machine falls on both, and
  // the best of ten drops the rounds it spoiled.
  for (int round = 0; round < 10; ++round) {
    alone(small, large);
    // `work` only builds the function here; the list's frames run inside the timing, and the
    // switch done by `alone` stays outside it.
    smallest = std::min(smallest, Bench::ThreadSeconds(work(small)));
    alone(large, small);
    largest = std::min(largest, Bench::ThreadSeconds(work(large)));
  }
  return largest / smallest;
}

// The live objects that 100 more runs of `work` leave beyond what the first left.
double ObjectsGainedOver100(const Bench::Work& work) {
  // The first run may fill pools and caches, so it is left out of the count. A gain of 1 object in
  // each later run would return 100.
  work();
  const size_t before = Object::LiveCount();
  for (int round = 0; round < 100; ++round) work();
  return static_cast<double>(Object::LiveCount()) - static_cast<double>(before);
}

// Goes through fmt to take in the panel components, so its literal braces are doubled, unlike
// those of the wheel and the circle. The page and dot templates sit under an inactive parent,
// which keeps them from showing.
std::string BannerJson() {
  return fmt::format(R"(
    {{"name": "banner", "rect": {{"m_SizeDelta": [300, 200]}},
      "components": [{{"type": "Image"}}, {{"type": "ScrollRect", "m_Content": {{"ref": "Content"}}, "m_Vertical": false}},
                     {{"type": "UIBanner", "m_ScrollRect": {{"ref": ""}}, "m_Content": {{"ref": "Content"}},
                       "m_BannerPrefab": {{"ref": "Templates/Page"}}, "m_IndicatorParent": {{"ref": "Dots"}},
                       "m_IndicatorPrefab": {{"ref": "Templates/Dot"}}, "m_toScale": true, "m_StayDuration": 0.2,
                       "m_ScrollSpeed": 1500}}],
      "children": [
        {{"name": "Content", "rect": {{"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0, 0.5],
                                     "m_SizeDelta": [0, 0]}},
          "components": [{{"type": "HorizontalLayoutGroup", "m_ChildControlWidth": false,
                          "m_ChildForceExpandWidth": false}}]}},
        {{"name": "Dots", "rect": {{"m_SizeDelta": [300, 20]}},
          "components": [{{"type": "HorizontalLayoutGroup"}}]}},
        {{"name": "Templates", "active": false, "children": [
          {{"name": "Page", "rect": {{"m_SizeDelta": [300, 200]}}, "components": [{{"type": "Image"}}, {}]}},
          {{"name": "Dot", "rect": {{"m_SizeDelta": [20, 20]}}, "components": [{{"type": "NavItem",
             "m_On": {{"ref": "On"}}, "m_Off": {{"ref": "Off"}}}}],
           "children": [{{"name": "On", "components": [{{"type": "Image"}}]}},
                        {{"name": "Off", "components": [{{"type": "Image"}}]}}]}}]}}]}})",
                     kPanelComponents);
}

// A row of 40 with a spacing of 10 takes 50, so the height of 250 shows five rows out of the
// hundred.
std::string WheelJson() {
  return R"(
    {"name": "wheel", "rect": {"m_SizeDelta": [300, 250]},
     "components": [{"type": "Image"}, {"type": "ScrollRect", "m_Content": {"ref": "Content"}, "m_Horizontal": false},
                    {"type": "UIItemSelector", "m_Template": {"ref": "Row"}}],
     "children": [
       {"name": "Content", "rect": {"m_SizeDelta": [300, 0]},
        "components": [{"type": "VerticalLayoutGroup", "m_Spacing": 10, "m_ChildControlHeight": false,
                        "m_ChildForceExpandHeight": false},
                       {"type": "ContentSizeFitter", "m_VerticalFit": "PreferredSize"}]},
       {"name": "Row", "rect": {"m_SizeDelta": [300, 40]},
        "children": [{"name": "Text", "rect": {"m_SizeDelta": [300, 40]},
                      "components": [{"type": "TextMesh"}, {"type": "UIText"}]}]}]})";
}

// Seven boxes serve any number of contents, which is what lets the benchmark compare 10 with
// 1,000. The item count is set later, from Lua.
std::string CircularJson() {
  return R"(
    {"name": "circle", "rect": {"m_SizeDelta": [600, 120]},
     "components": [{"type": "UICircularList", "m_Content": {"ref": "Content"}, "m_Template": {"ref": "Content/Box"},
                     "m_BoxCount": 7}],
     "children": [
       {"name": "Content", "rect": {"m_SizeDelta": [600, 120]},
        "components": [{"type": "UICircularListBank"},
                       {"type": "CircularList", "m_ContentBank": {"ref": ""}, "m_BoxSpacing": 90, "m_Shape": "Arc"}],
        "children": [{"name": "Box", "rect": {"m_SizeDelta": [80, 80]},
                      "components": [{"type": "Image"}, {"type": "UICircularListItem"}],
                      "children": [{"name": "Label", "components": [{"type": "TextMesh"}]}]}]}]})";
}

}  // namespace

BENCH(OtherListFrames) {
  Client client;

  const auto banner = client.Spawn(BannerJson());
  client.Step();
  // Widgets are handed to Lua as globals, because the script chunks below reach them by name.
  client.Lua().Globals().Set("banner", banner->GetComponent<Engine::UIBanner>());
  client.Lua().DoString("banner:CreateBanners(10, function(panel, i) end)");
  // Time for the pages to be made and the first advance to pass, so that the count sees only the
  // running banner.
  client.Step(60);
  Bench::Report("banner of 10 pages advancing, with its scaling: allocations a frame", client.AllocationsAFrame(banner),
                0);
  // Switched off so that it adds nothing to the figures that follow.
  banner->SetActive(false);

  const auto wheel = client.Spawn(WheelJson());
  client.Lua().Globals().Set("wheel", wheel->GetComponent<Engine::UIItemSelector>());
  client.Lua().DoString("local rows = {} for i = 1, 100 do rows[i] = 'row ' .. i end wheel:Create(rows)");
  client.Step(10);
  const auto selector = wheel->GetComponent<Engine::UIItemSelector>();
  // Kept gliding from end to end.
  const auto glide = [&] {
    for (int frame = 0; frame < kFrames; ++frame) {
      // Frames 0 and 60 head for the last row and frames 30 and 90 for the first, so the wheel
      // keeps moving. The run ends heading for row 0, and the next one can begin with row 99
      // again.
      if (frame % 30 == 0) selector->JumpToIndex(frame % 60 == 0 ? 99 : 0, true);
      client.Step();
    }
  };
  // One whole run beforehand, so that rows met for the first time are not counted.
  glide();
  Bench::Report("picker wheel of 100 rows gliding: allocations a frame", client.AllocationsAFrame(wheel, glide), 0);
  wheel->SetActive(false);

  // Two circular lists, of 10 and of 1,000 contents, spinning by turns.
  const auto small = client.Spawn(CircularJson());
  const auto large = client.Spawn(CircularJson());
  // The callback does next to nothing, yet it is a real call into Lua for each content update, so
  // that crossing is part of the figures.
  client.Lua().DoString("shown = 0 spin = function(id, box) shown = shown + 1 end");
  for (const auto& [circle, count] : {std::pair{small, 10}, {large, 1000}}) {
    client.Lua().Globals().Set("circle", circle->GetComponent<Engine::UICircularList>());
    // The global is reused for each circle in turn; the script is done with it before the next one
    // is set.
    client.Lua().DoString(fmt::format("circle.OnUpdateContent = spin circle:SetItemCount({})", count));
  }
  client.Step(2);
  for (const auto& circle : {small, large}) circle->GetComponent<Engine::UICircularList>()->Initialize();
  // Taken once both lists are initialized, so later growth comes from the spinning and not from
  // the setup.
  const size_t objects = Object::LiveCount();
  const auto spin = [&](const Handle<GameObject>& circle) {
    const auto list = circle->GetComponent<Engine::UICircularList>()->ScrollList();
    // The list is held by value and the client by reference, so the function must not outlive the
    // client.
    return [list, &client] {
      for (int frame = 0; frame < kFrames; ++frame) {
        // The same glide in both lists, four contents on, so that only the number of contents differs.
        if (frame % 40 == 0) list->SelectContentId((list->CenteredContentId() + 4) % list->ContentCount());
        client.Step();
      }
    };
  };
  const auto alone = [&](const Handle<GameObject>& shown, const Handle<GameObject>& hidden) {
    hidden->SetActive(false);
    shown->SetActive(true);
    // The frame after the switch takes the cost of waking up, before the timing starts.
    client.Step();
  };
  Bench::Report("circular list spinning on 7 boxes: a frame of 1,000 contents / of 10",
                LargerOverSmaller(small, large, alone, spin), 1.05);
  Bench::Report("circular list spinning: objects made after it woke",
                static_cast<double>(Object::LiveCount()) - static_cast<double>(objects), 0);
  // The timing leaves the large list active and the small one hidden; this states it again for the
  // count, which needs the large one by itself.
  small->SetActive(false);
  Bench::Report("circular list of 1,000 contents spinning: allocations a frame",
                client.AllocationsAFrame(large, spin(large)), 0);
}

namespace {

// The view is 600 high and an item 50, so 12 items fill it. The count of held items at the end of
// the benchmark rests on these two numbers.
std::string LegacyJson() {
  return R"(
    {"name": "legacy", "rect": {"m_SizeDelta": [300, 600]},
     "components": [{"type": "Image"}, {"type": "ScrollRect", "m_Content": {"ref": "Content"}, "m_Horizontal": false},
                    {"type": "ToggleGroup"}, {"type": "UIScrollList"}],
     "children": [
       {"name": "Content", "rect": {"m_AnchorMin": [0, 1], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 1],
                                    "m_SizeDelta": [0, 0]},
        "components": [{"type": "VerticalLayoutGroup", "m_ChildControlHeight": false,
                        "m_ChildForceExpandHeight": false},
                       {"type": "ContentSizeFitter", "m_VerticalFit": "PreferredSize"}]},
       {"name": "Item", "rect": {"m_SizeDelta": [300, 50]},
        "components": [{"type": "Image"}, {"type": "SelectableItem"},
                       {"type": "LayoutElement", "m_PreferredWidth": 300, "m_PreferredHeight": 50}]}]})";
}

}  // namespace

BENCH(LegacyListScrolling) {
  Client client;
  const auto make = [&](int count) {
    const auto list = client.Spawn(LegacyJson())->GetComponent<Engine::UIScrollList>();
    client.Step();
    // The template is the list's own child, found by name, and is set before the data, so that the
    // list has something to render the objects with.
    list->SetItemRender(list->GetTransform()->Find("Item")->GetGameObject());
    std::vector<int> data(count);
    for (int i = 0; i < count; ++i) data[i] = i;
    list->SetDataProvider(data);
    // Two frames for the layout, because the scrolling below reads the content's height, and that
    // has to cover the data by then.
    client.Step(2);
    return list;
  };
  const auto small = make(100);
  const auto large = make(10000);
  const auto scroll = [&](const Handle<Engine::UIScrollList>& list) {
    return [list, &client] {
      // Both lists scroll the same distance, 4 pixels a frame below their middles and then back, so that only the
      // number of objects differs.
      const auto rect = list->ScrollRect();
      // The distance the content can scroll. With 100 items it is 5,000 - 600 = 4,400 pixels, with
      // 10,000 items 499,400. It is a divisor below, so the content must be taller than the view.
      const float span = rect->Content()->GetRect().height - rect->Viewport()->GetRect().height;
      for (int frame = 0; frame < kFrames; ++frame) {
        // The position runs from 0 to 1 over the whole span, so pixels are divided by it. At frame
        // 10 the list is 40 pixels below the middle: about 0.4909 with 100 items, 0.4999 with
        // 10,000. From frame 30 to 59 of each 60 it stands at the middle.
        rect->SetVerticalNormalizedPosition(0.5f -
                                            (frame % 60 < 30 ? 4.0f * static_cast<float>(frame % 30) : 0) / span);
        client.Step();
      }
    };
  };
  const auto alone = [&](const Handle<Engine::UIScrollList>& shown, const Handle<Engine::UIScrollList>& hidden) {
    hidden->GetGameObject()->SetActive(false);
    shown->GetGameObject()->SetActive(true);
    client.Step();
  };
  Bench::Report("legacy list scrolling: a frame of 10,000 objects / of 100",
                LargerOverSmaller(small, large, alone, scroll), 1.2);
  // Items on show and items in the pool together, so that one moving between the two does not
  // change the sum. Twelve in view and one cached give 13, which is reported as 0.
  const int held = static_cast<int>(large->ItemRenders().size()) + large->PooledCount();
  // 600 / 50 items in view, and the cache.
  Bench::Report("legacy list of 10,000 objects: items held beyond one view and the cache", held - (12 + 1), 0);
}

BENCH(ItemStripReuse) {
  Client client;
  // The first fill of a strip cannot be repeated, so many strips are filled in one timing to make
  // it long enough to compare.
  constexpr int kStrips = 20;
  std::vector<Handle<Engine::UIItemScrollView>> strips;
  for (int i = 0; i < kStrips; ++i) {
    // Five items of 100 span the strip's 500, while the template itself measures 200 x 200, so the
    // size set on the component differs from the prefab's.
    strips.push_back(client
                         .Spawn(fmt::format(R"(
      {{"name": "strip", "rect": {{"m_SizeDelta": [500, 120]}},
        "components": [{{"type": "ScrollRect", "m_Content": {{"ref": "Content"}}, "m_Vertical": false}},
                       {{"type": "UIItemScrollView", "m_ItemPrefab": {{"ref": "Templates/Item"}},
                         "m_ItemSize": [100, 100], "m_ScrollCount": 5}}],
        "children": [
          {{"name": "Content", "rect": {{"m_SizeDelta": [0, 100]}}, "components": [{{"type": "HorizontalLayoutGroup",
             "m_ChildControlWidth": false, "m_ChildForceExpandWidth": false}}]}},
          {{"name": "Templates", "active": false, "children": [
            {{"name": "Item", "rect": {{"m_SizeDelta": [200, 200]}},
              "components": [{{"type": "Image"}}, {}]}}]}}]}})",
                                            kPanelComponents))
                         ->GetComponent<Engine::UIItemScrollView>());
  }
  client.Step();
  // The first call has to make the items: 20 strips of 30, or 600 in all.
  const double first = Bench::WallSeconds([&] {
    for (const auto& strip : strips) strip->SetItemCount(30);
  });
  // Taken between the two fills, so the difference below belongs to the second alone.
  const size_t objects = Object::LiveCount();
  const double second = Bench::WallSeconds([&] {
    // The same count again, so the items that are already there are enough and new objects would
    // be waste.
    for (const auto& strip : strips) strip->SetItemCount(30);
  });
  Bench::Report("item strip: a second SetItemCount(30) / the first", second / first, 0.3);
  Bench::Report("item strip: objects made by a second SetItemCount(30)",
                static_cast<double>(Object::LiveCount()) - static_cast<double>(objects), 0);
}

BENCH(AccordionAndGridRebuilds) {
  Client client;
  // The header, panel and child templates lie under an inactive object, so what shows is what
  // Create makes from them.
  const auto accordion = client.Spawn(R"(
    {"name": "accordion", "rect": {"m_SizeDelta": [400, 1000]},
     "components": [{"type": "VerticalLayoutGroup"},
                    {"type": "UIFoldableView", "m_ItemTemplate": {"ref": "Templates/Header"},
                     "m_ChildItemTemplate": {"ref": "Templates/Child"}, "m_FoldContent": {"ref": "Templates/Panel"}}],
     "children": [{"name": "Templates", "active": false, "children": [
       {"name": "Header", "rect": {"m_SizeDelta": [400, 60]},
        "components": [{"type": "Image"}, {"type": "Button"}, {"type": "FoldableItem"}],
        "children": [{"name": "bg02", "components": [{"type": "Image"}]}]},
       {"name": "Panel", "components": [{"type": "VerticalLayoutGroup"}]},
       {"name": "Child", "rect": {"m_SizeDelta": [400, 40]},
        "components": [{"type": "Image"}, {"type": "Button"}, {"type": "FoldableChildItem"}],
        "children": [{"name": "Text", "components": [{"type": "TextMesh"}, {"type": "UIText"}]}]}]}]})");
  client.Lua().Globals().Set("view", accordion->GetComponent<Engine::UIFoldableView>());
  // The records are made once and kept in a global, so each rebuild works from the same data, 20
  // menus of 10 children, and adds none of its own.
  client.Lua().DoString(R"(
    records = {}
    for i = 1, 20 do local d = Host.Engine.FoldableData() d.Index, d.ChildCount = i, 10 records[i] = d end)");
  // A frame follows each Create, so that work put off to the next frame is done before objects are
  // counted.
  const auto rebuild = [&] {
    client.Lua().DoString("view:Create(records)");
    client.Step();
  };
  Bench::Report("accordion of 20 menus of 10 children: live objects gained over 100 rebuilds",
                ObjectsGainedOver100(rebuild), 0);

  const auto grid = client
                        .Spawn(R"(
    {"name": "grid", "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0]},
     "components": [{"type": "UIGrid"}, {"type": "TextProperties"}, {"type": "TextProperties"}],
     "children": [
       {"name": "Content", "rect": {"m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_Pivot": [0, 1]},
        "components": [{"type": "VerticalLayoutGroup", "m_ChildControlWidth": false, "m_ChildControlHeight": false}]},
       {"name": "Borders", "rect": {"m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_Pivot": [0, 1]},
        "components": [{"type": "UILineRenderer"}]}]})")
                        ->GetComponent<Engine::UIGrid>();
  grid->Init();
  // The starting size is also the one each toggle returns to.
  grid->SetRows(20);
  grid->SetColumns(20);
  grid->SetBorderType(Engine::BorderType::All);
  // Shrinks and grows within one frame and ends at 20 rows, so the live objects are compared at
  // equal sizes. Cells dropped at 10 rows have to be reused or freed for the count to stay level.
  const auto toggle = [&] {
    grid->SetRows(10);
    grid->SetRows(20);
    client.Step();
  };
  Bench::Report("grid of 20 x 20: live objects gained over 100 switches of Rows between 20 and 10",
                ObjectsGainedOver100(toggle), 0);

  // Lets the last toggle settle; what follows is about a grid that does not change.
  client.Step(3);
  const double allocations = client.AllocationsAFrame(grid->GetGameObject());
  grid->GetGameObject()->SetActive(true);
  client.Step(2);
  // The counter belongs to the Graphic class and not to the grid, so a build by any other graphic
  // in these frames would show here too. Only the difference from this point matters.
  const uint64_t settled = Graphic::MeshBuildCount();
  client.Step(kFrames);
  Bench::Report("unchanged grid of 20 x 20: meshes built in a frame",
                static_cast<double>(Graphic::MeshBuildCount() - settled) / kFrames, 0);
  // Counted before the meshes were, and reported here beside them.
  Bench::Report("unchanged grid of 20 x 20: allocations a frame", allocations, 0);
}
