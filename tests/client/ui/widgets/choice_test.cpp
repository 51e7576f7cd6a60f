/*
 * Checks the two widgets for choosing, a switch in a group and a dropdown, through the Lua calls
 * and callbacks that scripts use. Callbacks write to a Lua list with note, and Seen returns that
 * list as one string and empties it, so an expected string covers only what happened since the
 * last Seen. The order of the entries is part of what is checked. The dropdown tests build on the
 * switch fixture to share this log.
 */
#include "client/ui/framework/widgets/ui_dropdown.h"
#include "client/ui/framework/widgets/ui_toggle.h"
#include "runtime/toolkit/controls/dropdown.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/controls/toggle.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/ui/widgets/widget_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

class ChoiceTest : public Testing::WidgetTest {
 protected:
  // note joins its arguments with spaces: note(2, "blue") adds "2 blue". table.concat takes
  // strings and numbers only, so a boolean has to go through tostring first.
  ChoiceTest() { app.Lua().DoString("seen = {} function note(...) seen[#seen + 1] = table.concat({...}, ' ') end"); }

  std::string Seen() {
    return app.Lua().DoString("local text = table.concat(seen, ',') seen = {} return text")[0].ToString();
  }

  // Two switches in a group, the first on.
  Handle<Transform> Switches() {
    const auto row =
        app.Spawn(R"({"name": "row", "rect": {"m_SizeDelta": [400, 100]}, "components": [{"type": "ToggleGroup"}],
        "children": [
          {"name": "a", "rect": {"m_AnchoredPosition": [-100, 0], "m_SizeDelta": [100, 100]},
           "components": [{"type": "Image"}, {"type": "Toggle", "m_IsOn": true},
                          {"type": "UIToggle", "m_ToggleOn": {"ref": "On"}, "m_ToggleOff": {"ref": "Off"},
                           "m_displayObject": {"ref": "Locked"}, "m_ClickSoundName": "UI/High.wav"}],
           "children": [{"name": "On", "rect": {}}, {"name": "Off", "rect": {}}, {"name": "Locked", "rect": {}}]},
          {"name": "b", "rect": {"m_AnchoredPosition": [100, 0], "m_SizeDelta": [100, 100]},
           "components": [{"type": "Image"}, {"type": "Toggle"}, {"type": "UIToggle", "m_ToggleOn": {"ref": "On"}, "m_ClickSoundName": "UI/High.wav"}],
           "children": [{"name": "On", "rect": {}}]}]})",
                  canvas->GetTransform());
    // The callbacks are attached after the spawn, so the initial state of the first switch is not
    // in the log.
    app.Lua().Globals().Set("a", UIToggleAt(row, "a"));
    app.Lua().Globals().Set("b", UIToggleAt(row, "b"));
    app.Lua().DoString(R"(a:SetOnToggleValueChanged(function(on) note("a", tostring(on)) end)
                          b:SetOnToggleValueChanged(function(on) note("b", tostring(on)) end))");
    return row->GetTransform();
  }
  static Handle<UIToggle> UIToggleAt(Handle<GameObject> row, std::string_view name) {
    return row->GetTransform()->Find(name)->GetGameObject()->GetComponent<UIToggle>();
  }
  // Looks at the node's own active flag, whatever the state of its parents.
  static bool Shown(Handle<Transform> row, std::string_view path) {
    return row->Find(path)->GetGameObject()->IsActiveSelf();
  }
};

TEST_F(ChoiceTest, ATappedSwitchSoundsAndItsObjectsFollowItsState) {
  const auto row = Switches();
  EXPECT_TRUE(Shown(row, "a/On"));
  EXPECT_FALSE(Shown(row, "a/Off"));
  EXPECT_FALSE(Shown(row, "a/Locked"));
  // The switches sit 100 to either side of the centre at 375, so 475 hits the second and 275 the
  // first.
  Testing::Tap(app, {475, 748});
  // The switch that goes off reports before the one that comes on. Only the tapped one makes a
  // sound, hence a single "High" below.
  EXPECT_EQ(Seen(), "a false,b true");
  EXPECT_FALSE(Shown(row, "a/On"));
  EXPECT_TRUE(Shown(row, "a/Off"));
  // With only its on object, the second switches neither.
  EXPECT_TRUE(Shown(row, "b/On"));
  EXPECT_THAT(UISounds(), ElementsAre("High"));

  // A script that replays the click without pointer data still hears it.
  app.Lua().DoString("a:OnPointerClick()");
  EXPECT_THAT(UISounds(), ElementsAre("High"));
}

TEST_F(ChoiceTest, SwitchingOnTellsTheGroupWithOrWithoutNotice) {
  Switches();
  // The first switch is on already, and the script is told all the same.
  app.Lua().DoString("a:SetToggleStateON()");
  EXPECT_EQ(Seen(), "a true");
  // With false, the other switch goes off without telling its script, as the state read next
  // proves. With true, as in the last call, its "b false" comes first.
  app.Lua().DoString("b:SetToggleStateON(false)");
  EXPECT_EQ(Seen(), "b true");
  EXPECT_FALSE(app.Lua().DoString("return a:GetToggleState()")[0] == Value(true));
  app.Lua().DoString("a:SetToggleStateON(true)");
  EXPECT_EQ(Seen(), "b false,a true");
}

TEST_F(ChoiceTest, ALockedSwitchShowsItsObject) {
  const auto row = Switches();
  app.Lua().DoString("a:SetToggleDisEnable()");
  // The lock shows through m_displayObject, which was hidden at the start and is hidden again on
  // unlocking.
  EXPECT_TRUE(Shown(row, "a/Locked"));
  Testing::Tap(app, {275, 748});
  EXPECT_EQ(Seen(), "");
  app.Lua().DoString("a:SetToggleDisEnable(false)");
  EXPECT_FALSE(Shown(row, "a/Locked"));
}

TEST_F(ChoiceTest, AWidgetWithoutAToggleSaysSoOnceAndDoesNothing) {
  const auto lone = Spawn<UIToggle>(R"({"name": "lone", "rect": {}, "components": [{"type": "UIToggle"}]})");
  // Reading the errors also clears them, so the last check proves that the calls in between added
  // none.
  EXPECT_THAT(app.TakeErrors(), ElementsAre("UIToggle requires a Toggle component."));
  lone->SetToggleStateON();
  lone->SetToggleDisEnable();
  // Without a toggle the state reads as off.
  EXPECT_FALSE(lone->GetToggleState());
  EXPECT_TRUE(app.TakeErrors().empty());
}

class DropdownTest : public ChoiceTest {
 protected:
  DropdownTest() {
    // A working dropdown needs this whole tree: a caption for the selected text, and an inactive
    // template with a scroll view, whose content holds one item with a toggle and a label. The
    // item is 40 high and the template 120, so three of the five options fit at a time and the
    // list has to scroll.
    dropdown = Spawn<UIDropdown>(R"({"name": "choice", "rect": {"m_SizeDelta": [400, 60]},
        "components": [{"type": "Image"}, {"type": "Dropdown", "m_CaptionText": {"ref": "Caption"}, "m_Template": {"ref": "Template"}},
                       {"type": "UIDropdown"}],
        "children": [
          {"name": "Caption", "rect": {}, "components": [{"type": "TextMesh"}]},
          {"name": "Template", "active": false,
           "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 0], "m_Pivot": [0.5, 1], "m_SizeDelta": [0, 120]},
           "components": [{"type": "Image"}, {"type": "ScrollRect", "m_Content": {"ref": "View/Content"},
                                               "m_Viewport": {"ref": "View"}, "m_Horizontal": false, "m_MovementType": "Clamped"}],
           "children": [{"name": "View", "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
                         "components": [{"type": "RectClip"}],
                         "children": [{"name": "Content",
                                       "rect": {"m_AnchorMin": [0, 1], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 1], "m_SizeDelta": [0, 40]},
                                       "children": [{"name": "Item",
                                                     "rect": {"m_AnchorMin": [0, 1], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 1], "m_SizeDelta": [0, 40]},
                                                     "components": [{"type": "Image"}, {"type": "Toggle"}],
                                                     "children": [{"name": "Label", "rect": {}, "components": [{"type": "TextMesh"}]}]}]}]}]}]})");
    app.Lua().Globals().Set("choice", dropdown);
    // The callback is set before the options, so a report caused by filling them would show up in
    // the first Seen of a test.
    app.Lua().DoString(R"(choice.OnValueChanged = function(index, text) note(index, text) end
                          choice:SetOptions({"red", "green", "blue", "cyan", "gold"}))");
  }

  Handle<UIDropdown> dropdown;
};

TEST_F(DropdownTest, ASelectionIsReportedWhenAskedEvenWithoutAChange) {
  // Indices start at 0, so 2 is "blue" and 3 is "cyan". With true the script is told both times,
  // though the second call changes nothing; without it the selection moves silently.
  app.Lua().DoString("choice:SetSelection(2, true) choice:SetSelection(2, true) choice:SetSelection(3)");
  EXPECT_EQ(Seen(), "2 blue,2 blue");
  EXPECT_EQ(dropdown->GetSelection(), 3);
  EXPECT_EQ(dropdown->GetComponent<Dropdown>()->CaptionText()->GetText(), "cyan");

  // A nil list leaves the five options as they were, unlike an empty table, which removes them.
  app.Lua().DoString("choice:SetOptions(nil)");
  EXPECT_EQ(dropdown->GetComponent<Dropdown>()->Options().size(), 5);
  dropdown->SetEnabled(false);
  // While the widget is disabled, only the call that changes the selection is reported. The repeat
  // that an enabled widget would report stays silent.
  app.Lua().DoString("choice:SetSelection(1, true) choice:SetSelection(1, true)");
  EXPECT_EQ(Seen(), "1 green");
}

TEST_F(DropdownTest, AnIndexWithoutAnOptionIsNotReported) {
  // The first call moves to the last option silently. Once the list is empty, neither 4 nor 0 has
  // an option to name, so asking for a report gives none.
  app.Lua().DoString(
      "choice:SetSelection(4) choice:SetOptions({}) choice:SetSelection(4, true) choice:SetSelection(0, true)");
  EXPECT_EQ(Seen(), "");
  // Index 0 may be selected already, but it has an option again and is therefore reported.
  app.Lua().DoString("choice:SetOptions({'only'}) choice:SetSelection(0, true)");
  EXPECT_EQ(Seen(), "0 only");
}

TEST_F(DropdownTest, AnOpenedListShowsTheSelectedOption) {
  // Set before the tap, since the position is checked on the list that the tap opens.
  dropdown->SetScrollToSelection(true);
  dropdown->SetSelection(1);
  Testing::Tap(app, {375, 748});
  app.Step();
  const auto list = dropdown->GetTransform()->Find("Dropdown List");
  ASSERT_TRUE(list);
  // The position runs from 1 at the top to 0 at the bottom. Index 1 of five options is a quarter
  // of the way from first to last, so 1 - 1 / 4 = 0.75.
  EXPECT_NEAR(list->GetGameObject()->GetComponent<ScrollRect>()->VerticalNormalizedPosition(), 0.75f, 1e-4);
}

}  // namespace
}  // namespace Engine
