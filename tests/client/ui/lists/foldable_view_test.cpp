/*
 * Builds an accordion of headers and fold panels from Lua records and checks the order of its
 * callbacks, the selection and the folding. MakeView hooks the callbacks to a script log and
 * defines `build`, which takes a child count for each menu and calls Create. Creating or opening a
 * menu selects its first child one frame later, so many tests run a frame before they look at
 * children or navigate. Log() empties the log as it reads, which means that each expectation
 * covers what happened since the previous one.
 */
#include "client/foundation/utils/objects.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "client/ui/lists/ui_foldable_view.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/button.h"
#include "tests/client/ui/lists/list_fixture.h"
#include "tests/support/gestures.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

// An accordion at the top left of the screen whose every callback writes a line to the script's `log`: headers are
// named by their record's index ("h0"), children by menu and place ("c0.1").
class FoldableViewTest : public Testing::ListTest {
 protected:
  Handle<UIFoldableView> MakeView(std::string_view childText = "x") {
    const auto view = host.app.Spawn(fmt::format(R"(
      {{"name": "accordion", "rect": {{"m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_Pivot": [0, 1],
                                      "m_AnchoredPosition": [20, -20], "m_SizeDelta": [400, 1000]}},
        "components": [{{"type": "VerticalLayoutGroup", "m_ChildControlHeight": false,
                         "m_ChildForceExpandHeight": false}},
                       {{"type": "UIFoldableView", "m_ItemTemplate": {{"ref": "Templates/Header"}},
                         "m_ChildItemTemplate": {{"ref": "Templates/Child"}},
                         "m_FoldContent": {{"ref": "Templates/Panel"}}}}],
        "children": [{{"name": "Templates", "active": false, "children": [
          {{"name": "Header", "rect": {{"m_SizeDelta": [400, 60]}},
            "components": [{{"type": "Image"}}, {{"type": "Button"}}, {{"type": "FoldableItem"}}],
            "children": [{{"name": "bg02", "components": [{{"type": "Image", "m_Color": "#808080"}}]}}]}},
          {{"name": "Panel", "rect": {{"m_SizeDelta": [400, 0]}},
            "components": [{{"type": "VerticalLayoutGroup", "m_ChildControlHeight": false,
                             "m_ChildForceExpandHeight": false}}]}},
          {{"name": "Child", "rect": {{"m_SizeDelta": [400, 40]}},
            "components": [{{"type": "Image", "m_Color": "#336699"}}, {{"type": "Button"}},
                           {{"type": "FoldableChildItem", "m_Selected": {{"ref": "Mark"}}}}],
            "children": [{{"name": "Mark", "active": false}},
                         {{"name": "Text", "rect": {{"m_SizeDelta": [400, 40]}},
                           "components": [{{"type": "TextMesh", "m_FontSize": 30, "m_Text": "{}"}}, {{"type": "UIText"}}]}}]}}]}}]}})",
                                                 childText),
                                     canvas->GetTransform());
    Lua().Globals().Set("view", view->GetComponent<UIFoldableView>());
    // `log` is a global that `note` looks up at each call, so a script may replace the table and
    // later lines go to the new one. A child's name starts with its panel's place among the view's
    // children: the templates are 0, the first header 1, its panel 2, the next header 3 and its
    // panel 4. "c4.0" is thus the first child of the second menu.
    Lua().DoString(R"(
      log = {}
      local function note(line) log[#log + 1] = line end
      local function name(t, header)
        if header then return "h" .. t:GetComponent(Host.Engine.FoldableItem).Data.Index end
        local item = t:GetComponent(Host.Engine.FoldableChildItem)
        return "c" .. t.Parent.SiblingIndex .. "." .. t.SiblingIndex
      end
      local function menu(m) return "m" .. m.Data.Index end
      view.OnItemCreated = function(t, header) note("created " .. name(t, header)) end
      view.OnItemExpanded = function(t, expanded) note("expanded " .. name(t, true) .. " " .. tostring(expanded)) end
      view.OnCreateCompleted = function() note("completed") end
      view.MenuEventListener = function(m) note("menu " .. menu(m)) end
      view.MenuExpandListener = function(m) note("expand " .. menu(m)) end
      view.MenuItemEventListener = function(m, item, selected)
        note("item " .. menu(m) .. " " .. item.GameObject.Transform.SiblingIndex .. " " .. tostring(selected))
      end
      function build(...)
        local records = {}
        for i, count in ipairs({...}) do
          local d = Host.Engine.FoldableData()
          d.Index, d.ChildCount = i - 1, count
          records[#records + 1] = d
        end
        view:Create(records)
      end)");
    // The view gets a frame before a test builds anything in it.
    host.app.Step();
    return view->GetComponent<UIFoldableView>();
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    // Takes the lines and leaves an empty table in one chunk.
    for (const auto& value : Lua().DoString("local l = log log = {} return table.unpack(l)"))
      lines.push_back(value.ToString());
    return lines;
  }
  // What a chunk raised, its console lines taken.
  std::string ErrorOf(std::string_view chunk) {
    std::string message;
    try {
      Lua().DoString(chunk);
    } catch (const std::exception& error) {
      message = error.what();
    }
    host.app.TakeErrors();
    return message;
  }
  // Runs a frame before reading the rectangle. That frame can also bring the delayed selection
  // lines into the log.
  Vector2 HeaderAt(const Handle<UIFoldableView>& view, int menu) {
    host.app.Step();
    return view->Menus()[menu]->Item()->ScreenRect().Center();
  }
};

TEST_F(FoldableViewTest, CreateCallsBackInOrderAndEndsFoldedWithTheFirstChildSelectedAFrameLater) {
  const auto view = MakeView();
  Lua().DoString("build(2, 1)");
  // The menus are made from first to last but folded from last to first. Menu 0 comes last and is
  // also the one chosen, hence its "menu m0" line, though it stays folded.
  EXPECT_THAT(Log(),
              ElementsAre("created h0", "created c2.0", "created c2.1", "created h1", "created c4.0", "expand m1",
                          "expanded h1 false", "expand m0", "menu m0", "expanded h0 false", "completed"));
  for (const auto& menu : view->Menus()) {
    EXPECT_TRUE(menu->IsFolded());
    EXPECT_FALSE(menu->FoldPanel()->IsActiveSelf());
  }
  host.app.Step();
  // Selecting reports on all children of the menu, the unselected ones with false.
  EXPECT_THAT(Log(), ElementsAre("item m0 0 true", "item m0 1 false"));
  const auto& first = view->Menus()[0];
  EXPECT_FALSE(first->FoldPanel()->IsActiveSelf());
  EXPECT_FALSE(first->Item()->GetTransform()->Find("bg02")->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(first->Children()[0]->Selected());
  EXPECT_EQ(view->MenuIndex(), 0);
  EXPECT_EQ(view->ChildIndex(), 0);
}

TEST_F(FoldableViewTest, AnEmptyListOnlyCompletesAndARebuildReplacesTheMenusWithNewIds) {
  const auto view = MakeView();
  Lua().DoString("build()");
  EXPECT_THAT(Log(), ElementsAre("completed"));
  Lua().DoString("build(1, 1)");
  // Taken from the last menu, which has the highest id of this build. The single menu of the next
  // build must exceed it, so numbering does not restart.
  const int firstId = view->Menus()[1]->Id();
  const auto oldHeader = view->Menus()[0]->Item();
  Lua().DoString("build(1)");
  // The old header is gone as soon as `build` returns, with no frame in between, so handles to it
  // must not be kept across a rebuild.
  EXPECT_FALSE(oldHeader);
  EXPECT_EQ(view->Menus().size(), 1u);
  EXPECT_GT(view->Menus()[0]->Id(), firstId);
  EXPECT_EQ(view->GetTransform()->ChildCount(), 3);  // the templates, a header and its panel
}

TEST_F(FoldableViewTest, ClickingAHeaderFoldsTheOthersAndOpensIt) {
  const auto view = MakeView();
  Lua().DoString("build(2, 3, 1)");
  // Lets the delayed selection of the first child happen, so that Log() below can drop it with the
  // creation lines.
  host.app.Step(2);
  Log();
  Testing::Tap(host.app, HeaderAt(view, 1));
  // The other menus are folded first, in order and even though they are folded already; then the
  // clicked one opens.
  EXPECT_THAT(Log(), ElementsAre("expand m0", "expanded h0 false", "expand m2", "expanded h2 false", "expand m1",
                                 "menu m1", "expanded h1 true"));
  host.app.Step();
  EXPECT_THAT(Log(), ElementsAre("item m1 0 true", "item m1 1 false", "item m1 2 false"));
  const auto& opened = view->Menus()[1];
  EXPECT_FALSE(opened->IsFolded());
  EXPECT_TRUE(opened->FoldPanel()->IsActiveSelf());
  EXPECT_EQ(opened->FoldPanel()->GetTransform()->LocalScale().y, 1);

  // A click on the selected child does nothing; one on another selects it.
  host.app.Step();
  // Clicked in place: the panel is only as high as one child's text, and the others overlap what follows.
  Utils::InvokeClick(opened->Children()[0], opened->Children()[0]->ScreenRect().Center());
  EXPECT_THAT(Log(), ElementsAre());
  Utils::InvokeClick(opened->Children()[2], opened->Children()[2]->ScreenRect().Center());
  // The whole menu is reported again, with a false for child 1, whose state did not change.
  EXPECT_THAT(Log(), ElementsAre("item m1 0 false", "item m1 1 false", "item m1 2 true"));
  EXPECT_EQ(view->ChildIndex(), 2);

  Testing::Tap(host.app, HeaderAt(view, 1));  // closes it again
  EXPECT_TRUE(opened->IsFolded());
}

TEST_F(FoldableViewTest, NextAndPreviousWalkThroughTheMenusAndStopAtTheEnds) {
  const auto view = MakeView();
  // `pick` records the place of the item handed to it, or "none" for a call without one.
  Lua().DoString(R"(
    build(2, 1)
    picked = {}
    function pick(item) picked[#picked + 1] = item and item.GameObject.Transform.SiblingIndex or "none" end)");
  // The first child has to be selected before navigation starts from it.
  host.app.Step();
  Lua().DoString("view:SelectNext(pick)");  // child 1 of menu 0
  EXPECT_EQ(view->ChildIndex(), 1);
  Lua().DoString("view:SelectNext(pick)");  // into menu 1, which opens
  EXPECT_EQ(view->MenuIndex(), 1);
  host.app.Step();
  EXPECT_FALSE(view->Menus()[1]->IsFolded());
  Lua().DoString("view:SelectNext(pick)");  // the last child of the last menu stays selected
  EXPECT_EQ(view->MenuIndex(), 1);
  EXPECT_EQ(view->ChildIndex(), 0);
  EXPECT_TRUE(view->Menus()[1]->Children()[0]->Selected());
  Lua().DoString("view:SelectPrev(pick)");  // back into menu 0, folded: its last child, and child 0 a frame later
  EXPECT_TRUE(view->Menus()[0]->Children()[1]->Selected());
  host.app.Step();
  EXPECT_TRUE(view->Menus()[0]->Children()[0]->Selected());
  Lua().DoString("view:SelectPrev(pick)");
  EXPECT_EQ(view->MenuIndex(), 0);
  EXPECT_EQ(view->ChildIndex(), 0);
  // One entry for each of the five calls: child 1, then child 0 of menu 1, that same child again
  // at the end, child 1 of menu 0, and child 0 again at the start. The step that is refused at
  // either end still calls back, with the item that stays selected.
  EXPECT_EQ(Lua().DoString("return table.concat(picked, ' ')")[0].ToString(), "1 0 0 1 0");
}

TEST_F(FoldableViewTest, WithoutMenusNavigationIsAnErrorAndFoldingAllDoesNothing) {
  MakeView();
  // Before any build there is nothing to fold, and neither call writes to the log.
  Lua().DoString("view:FoldAll() view:UnfoldAll()");
  EXPECT_THAT(ErrorOf("view:SelectNext(nil)"), testing::HasSubstr("menu index 0 is outside the 0 menus"));
  // An empty build completes but leaves no menu to start from, so navigation still raises an
  // error.
  Lua().DoString("build()");
  EXPECT_THAT(ErrorOf("view:SelectPrev(nil)"), testing::HasSubstr("UIFoldableView"));
  EXPECT_THAT(Log(), ElementsAre("completed"));
}

TEST_F(FoldableViewTest, TheLastMenuWithoutChildrenSelectsNothing) {
  const auto view = MakeView();
  // `got` starts as a string, so a nil at the end shows that a callback ran without an item.
  Lua().DoString("build(1, 0) got = 'unset' view:SelectNext(function(item) got = item end)");
  host.app.Step();
  Lua().DoString("view:SelectNext(function(item) got = item end)");
  // A menu without children has no valid child index, and -1 says so.
  EXPECT_EQ(view->ChildIndex(), -1);
  EXPECT_TRUE(Lua().DoString("return got == nil")[0] == Value(true));
}

TEST_F(FoldableViewTest, UnfoldAllOpensEveryMenuAndFoldAllClosesThem) {
  const auto view = MakeView();
  Lua().DoString("build(1, 1) log = {} view:UnfoldAll()");
  // No "menu" line appears and menu 0 stays open while menu 1 opens: this neither chooses a menu
  // nor folds the others, unlike a click on a header.
  EXPECT_THAT(Log(), ElementsAre("expand m0", "expanded h0 true", "expand m1", "expanded h1 true"));
  Lua().DoString("view:FoldAll()");
  EXPECT_THAT(Log(), ElementsAre("expand m0", "expanded h0 false", "expand m1", "expanded h1 false"));
  EXPECT_TRUE(view->Menus()[1]->IsFolded());
}

TEST_F(FoldableViewTest, APanelIsAsHighAsItsChildrensText) {
  // The doubled backslashes leave \n for the JSON reader, which turns them into line breaks, so
  // the text has three lines and needs more than the child's 40.
  const auto view = MakeView("one\\ntwo\\nthree");
  Lua().DoString("build(4)");
  const auto panel = view->Menus()[0]->FoldPanel()->GetRectTransform();
  const auto text = view->Menus()[0]->Children()[3]->GetGameObject()->GetComponentInChildren<UIText>(true);
  EXPECT_GT(text->GetPreferedHeight(), 40);
  // The height is that of a single child's text, not the sum over the four children.
  EXPECT_EQ(panel->SizeDelta().y, text->GetPreferedHeight());
}

TEST_F(FoldableViewTest, ATemplateWithoutButtonIsRefusedAndTheOldMenusStay) {
  const auto view = MakeView();
  Lua().DoString("build(1)");
  // Taken off the template itself, so the next build meets a header that cannot be clicked.
  DestroyImmediate(view->GetTransform()->Find("Templates/Header")->GetGameObject()->GetComponent<Button>());
  EXPECT_THAT(ErrorOf("build(2)"), testing::HasSubstr("needs a FoldableItem and a Button"));
  // The template is checked before the old menus are cleared, so a failed build leaves the view as
  // it was.
  EXPECT_EQ(view->Menus().size(), 1u);
  EXPECT_TRUE(view->Menus()[0]->Item());
}

}  // namespace
}  // namespace Engine
