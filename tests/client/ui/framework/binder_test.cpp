/*
 * Checks how UIWidgetBinder resolves its list of widget records, by name from C++ and as a table
 * for Lua. The fixture's card holds a duplicate name, several records on one object, a record of
 * unknown type and one without an object, so a test can pick the case it needs. The duplicate
 * leaves an error in the log during set-up; a test either expects it first or throws it away with
 * TakeErrors before checking its own messages.
 */
#include <gmock/gmock.h>

#include "client/ui/framework/binding/ui_widget_binder.h"
#include "runtime/lua/call.h"
#include "runtime/lua/environment.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/support/test_app.h"

namespace Testing {
namespace {

using Engine::UIWidgetBinder;
using Engine::UIWidgetType;
using testing::ElementsAre;

// The object is named as a form's instance is.
class BinderTest : public testing::Test {
 protected:
  // Runs after the members below are built, so the card is spawned as card and renamed afterwards;
  // messages and the table then carry the new name.
  BinderTest() { card->SetName("card(Clone)"); }

  TestApp app;
  Runtime::Handle<Runtime::GameObject> card = app.Spawn(R"json({"name": "card", "rect": {}, "components": [
    {"type": "UIWidgetBinder", "WidgetDatas": [
      {"Name": "title", "WidgetType": "Text", "WidgetObject": {"ref": "txt_title"}, "m_AutoInitData": "  Hello  "},
      {"Name": "title", "WidgetType": "Image", "WidgetObject": {"ref": "img_icon"}},
      {"Name": "icon", "WidgetType": "Image", "WidgetObject": {"ref": "img_icon"}},
      {"Name": "mystery", "WidgetType": "Unknown", "WidgetObject": {"ref": "img_icon"}},
      {"Name": "card", "WidgetType": "UIRoot", "WidgetObject": {"ref": ""}},
      {"Name": "lost", "WidgetType": "Image"}]}],
    "children": [{"name": "txt_title", "rect": {}}, {"name": "img_icon", "rect": {}, "components": [{"type": "Image"}]}]})json");
  Runtime::Handle<UIWidgetBinder> binder = UIWidgetBinder::GetBinderObject(card);
};

TEST_F(BinderTest, TheIndexKeepsTheFirstOfANameAndTheTableTheLastOfAnObject) {
  EXPECT_THAT(app.TakeErrors(), ElementsAre("UIWidgetBinder failed to init widget map card(Clone) widget title"));
  EXPECT_EQ(UIWidgetBinder::GetWidget(binder, "title")->WidgetType, UIWidgetType::Text);
  // The root's record is named card, yet it is found under the fixed name ui_root.
  EXPECT_EQ(UIWidgetBinder::GetWidgetGameObject(binder, "ui_root"), card);
  EXPECT_EQ(UIWidgetBinder::GetWidgetComponent(binder, "icon"),
            card->GetTransform()->Find("img_icon")->GetGameObject()->GetComponent<Runtime::Image>());
  // A record of unknown type has no component to give, and the empty log below shows that this is
  // no error.
  EXPECT_FALSE(UIWidgetBinder::GetWidgetComponent(binder, "mystery"));
  EXPECT_THAT(app.TakeErrors(), ElementsAre());

  // The table is keyed by the object's name, not the record's. Three records point at img_icon and
  // the last one, mystery, stays, so its type reads Unknown.
  app.Lua().Globals().Set("widgets", UIWidgetBinder::GetWidgetTable(app.Lua(), card));
  app.Lua().DoString(R"(
    local names = {}
    for name, widget in pairs(widgets) do names[#names + 1] = name .. ":" .. widget.widgetType end
    table.sort(names)
    listed = table.concat(names, " ")
    image = widgets.img_icon.widgetGameObject.Name)");
  EXPECT_EQ(app.Lua().Globals().Get<std::string>("listed"), "card(Clone):UIRoot img_icon:Unknown txt_title:Text");
  EXPECT_EQ(app.Lua().Globals().Get<std::string>("image"), "img_icon");
  const auto errors = app.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  // The record without an object is left out of the table and reported once.
  EXPECT_THAT(errors[0], testing::HasSubstr("'lost'"));
}

TEST_F(BinderTest, AFailedLookupIsLoggedTwiceAndAnswersNone) {
  app.TakeErrors();
  EXPECT_FALSE(UIWidgetBinder::GetWidgetComponent(binder, "absent"));
  // The search for the object reports first, then the search for the component that relied on it.
  EXPECT_THAT(app.TakeErrors(), ElementsAre("GetWidgetGameObject card(Clone) widget absent failed",
                                            "Widget not found [card(Clone)] [absent]"));
}

TEST_F(BinderTest, InitialValuesBecomeLuaTextForTextsOnly) {
  app.TakeErrors();
  // The spaces around Hello are trimmed and the quotes are part of the result, which makes it a
  // Lua string literal.
  EXPECT_EQ(UIWidgetBinder::GetWidget(binder, "title")->GetAutoInitParam(), "\"Hello\"");
  EXPECT_EQ(UIWidgetBinder::GetWidget(binder, "icon")->GetAutoInitParam(), "");
  EXPECT_THAT(app.TakeErrors(), ElementsAre("Unhandled widget type:Image"));
}

TEST_F(BinderTest, CopiesOfRecords) {
  const auto title = UIWidgetBinder::GetWidget(binder, "title");
  const auto moved = title->Clone(card->GetTransform());
  // The copy points at the object of the given transform, here the card in place of txt_title, and
  // keeps the name and initial value.
  EXPECT_TRUE(moved->Name == "title" && moved->WidgetObject == card && moved->m_AutoInitData == title->m_AutoInitData);

  Engine::UIWidgetData unnamed;
  unnamed.WidgetObject = card;
  unnamed.m_AutoInitData = "kept behind";
  const Engine::UIWidgetDataSimple simple(unnamed);
  // A record without a name takes that of its object, and the simple form leaves the initial value
  // behind.
  EXPECT_EQ(simple.Name, "card(Clone)");
  EXPECT_FALSE(simple.m_AutoInitData);
  app.TakeErrors();
}

}  // namespace
}  // namespace Testing
