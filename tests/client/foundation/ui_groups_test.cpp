/*
 * Tests the shortcuts by which code and scripts handle UI groups, close forms and load assets.
 * Calls go in from both C++ and Lua, and the results are read from the scene or from Lua globals.
 * Opening, closing and loading take frames, so Settle has to run before their effects are checked.
 */
#include "client/foundation/utils/ui.h"
#include "client/ui/framework/forms/ui_group_helper.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/sprite.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
namespace UI = Engine::Utils::UI;

class UIGroupsTest : public FormsTest {};

TEST_F(UIGroupsTest, GroupsAreRaisedResetShownAndJoined) {
  const auto normal = UI::GetUIGroup("Normal");
  ASSERT_TRUE(normal);
  EXPECT_FALSE(UI::GetUIGroup("Absent"));
  const auto helper = normal->GetGameObject()->GetComponent<Engine::UIGroupHelper>();

  // The raised depth is read into a global before the reset, as it could not be seen afterwards.
  // Raising a group that doesn't exist must pass without an error, or the lines after it would not
  // run.
  host.lua->GetLuaEnv()->DoString(R"(
    local UI = Host.Engine.Utils.UI
    UI.RaiseUIGroup("Normal", 9)
    raised = UI.GetUIGroup("Normal"):GetComponent("UIGroupHelper").Depth
    UI.ResetUIGroupDepth("Normal")
    UI.RaiseUIGroup("Absent", 9)
    UI.ShowUIGroup("Guide", false))");
  EXPECT_EQ(host.lua->GetLuaEnv()->Globals().Get<int>("raised"), 9);
  EXPECT_EQ(helper->Depth(), 3);
  UI::ResetUIGroupDepth("Normal");
  EXPECT_EQ(helper->Depth(), 3) << "a second reset applies the remembered depth again";
  EXPECT_FALSE(UI::GetUIGroup("Guide")->GetGameObject()->IsActiveSelf());

  const auto first = GameObject::MakeRect("first");
  const auto second = GameObject::MakeRect("second");
  UI::SetUIGroup(first->GetTransform(), "Normal");
  UI::SetUIGroup(second->GetTransform(), "Normal");
  // Joining the group it is already in must not move an object to the end, so the first stays
  // before the second.
  UI::SetUIGroup(first->GetTransform(), "Normal");
  EXPECT_EQ(first->GetTransform()->Parent(), normal);
  EXPECT_LT(first->GetTransform()->SiblingIndex(), second->GetTransform()->SiblingIndex());
  // An empty group name leaves the object where it is.
  UI::SetUIGroup(first->GetTransform(), "");
  EXPECT_EQ(first->GetTransform()->Parent(), normal);
}

TEST_F(UIGroupsTest, AFormIsClosedByItsShortName) {
  // The form is opened by the full name that Form makes, and closed below by the short one.
  const int page = ui->OpenUIForm(Form("Test/page"), "Normal");
  Settle();
  // A name that matches no open form closes nothing.
  UI::CloseUIForm("Test/absent");
  EXPECT_TRUE(ui->HasUIForm(page));
  host.lua->GetLuaEnv()->DoString("Host.Engine.Utils.LuaShortcuts.CloseUIForm('Test/page')");
  EXPECT_THAT(Settle(), testing::HasSubstr(fmt::format("close{}", page)));
  EXPECT_FALSE(ui->HasUIForm(page));
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

class ShortcutLoadsTest : public FormsTest {
 protected:
  // The picture is 6 by 3, so that a swapped width and height would show in the sprite's
  // rectangle.
  ShortcutLoadsTest() : FormsTest({{"Art/sky.png", Bitmap(6, 3).EncodePng()}, {"Configs/words.txt", "words"}}) {
    image = GameObject::MakeRect("image")->AddComponent<Image>();
    host.lua->GetLuaEnv()->Globals().Set("image", image);
    // The callback adds the file's name and the tag of the caller's data to "seen", or nil where
    // no data was passed.
    host.lua->GetLuaEnv()->DoString(R"(
      Shortcuts, seen = Host.Engine.Utils.LuaShortcuts, ""
      function note(name, asset, seconds, data)
        seen = seen .. name:match "[^/]*$" .. ":" .. tostring(data and data.tag) .. " "
      end)");
  }

  Handle<Image> image;
};

TEST_F(ShortcutLoadsTest, ATextureBecomesTheImageAndAnythingElseStillCallsBack) {
  // The text file is also loaded as a texture: the callback must still come, and the image must
  // stay without a sprite.
  host.lua->GetLuaEnv()->DoString(R"(
    Shortcuts.LoadAsset("Assets/Main/Configs/words.txt", note, { tag = "mine" })
    Shortcuts.LoadTextureAsset("Assets/Main/Configs/words.txt", image, note))");
  Settle();
  EXPECT_FALSE(image->GetSprite());
  host.lua->GetLuaEnv()->DoString(R"(Shortcuts.LoadTextureAsset("Assets/Main/Art/sky.png", image, note))");
  // Settling between the loads fixes the order of the names in "seen".
  Settle();
  EXPECT_EQ(host.lua->GetLuaEnv()->Globals().Get<std::string>("seen"), "words.txt:mine words.txt:nil sky.png:nil ");
  ASSERT_TRUE(image->GetSprite());
  // The sprite covers the whole texture, with its pivot in the corner rather than the middle.
  EXPECT_EQ(image->GetSprite()->GetRect(), Rect(0, 0, 6, 3));
  EXPECT_EQ(image->GetSprite()->Pivot(), Vector2(0, 0));

  host.lua->GetLuaEnv()->DoString(R"(Shortcuts.SetImage("login", "", image))");
  // One error in all, so the text file loaded as a texture above was not reported as one.
  EXPECT_THAT(host.app.TakeErrors(),
              testing::ElementsAre(testing::HasSubstr("LuaShortcuts SetImage image name is null")));
}

}  // namespace
}  // namespace Testing
