/*
 * Follows one tap from the screen to an open form. The fixture builds its assets, nearly all
 * written here as text, and opens the home page; the test then taps the page's button and checks
 * sound, script, mask, blur and clip in the order they appear. The Lua scripts note their progress
 * in a diary, which the test takes at each stage, so what it compares is both which hooks ran and
 * in what order. The home script keeps the result of OpenUIForm in the global popup, and through
 * it the C++ side finds the form.
 */
#include "client/services/rendering/gaussian_blur_feature.h"
#include "client/services/rendering/ui_blur_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/forms/lua_ui_form.h"
#include "client/ui/framework/forms/ui_manager.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_safe_area_adapter.h"
#include "framework/forms/ui_form.h"
#include "runtime/assets/archive.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/render/camera.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/client/ui/framework/forms_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/sounds.h"

namespace Testing {
namespace {

using namespace Runtime;

// The tone written into the click's sound file and the one the test listens for. Both uses have to
// share it, or the wait for the sound is never met.
constexpr float kClick = 1000;

// The mixer alone is read from the source tree. Home's own hooks note nothing, so the diary stays
// empty until the button is clicked, while the popup's script notes each step of its opening.
Assets RoadAssets() {
  return {
      {"Audio/Game.mixer", *Archive::OpenFolder(ZUVI_SOURCE_DIR "/content/Builtin")->Read("Audio/Game.mixer")},
      {"Audio/UI/tab_3.wav", Tone{kClick, 2}.File()},
      {"Lua/UI/Home.lua.txt", R"(
        Home = {}
        function Home:New(logic) return setmetatable({}, { __index = Home }) end
        function Home:Bind(binder) self.binder = binder end
        function Home:OnInit()
          local button = Host.Engine.UIWidgetBinder.GetWidgetComponent(self.binder, "btnOpen")
          button.OnClicked = function(clicked)
            diary.note("clicked " .. clicked.GameObject.Name)
            popup = Host.GamePlay.GameMain.UI:OpenUIForm("Assets/Main/Prefab/UI/Road/popup.prefab", "Normal")
          end
        end
        function Home:OnOpen() end
        function Home:OnOpenDone() end
        function Home:OnReveal() end
        function Home:OnCover() end
        function Home:OnClose() end
        function Home:GetDataChangedMark() return 0 end)"},
      {"Lua/UI/Popup.lua.txt", R"(
        Popup = {}
        function Popup:New(logic) diary.note "new" return setmetatable({}, { __index = Popup }) end
        function Popup:Bind(binder) diary.note("bind " .. binder.WidgetDatas[0].Name) end
        function Popup:OnInit() diary.note "init" end
        function Popup:OnOpen() diary.note "open" end
        function Popup:OnOpenDone() diary.note "done" end
        function Popup:OnReveal() end
        function Popup:OnCover() end
        function Popup:OnClose() end
        function Popup:GetDataChangedMark() return 0 end)"},
      {"Clips/popup_open.clip", R"({"length": 0.5})"},
      {"Prefab/UI/Road/home.prefab", R"({"rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1]}, "components": [
        {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Home.lua.txt"}, "m_SoundEffectOpen": ""},
        {"type": "UIWidgetBinder", "WidgetDatas": [{"Name": "btnOpen", "WidgetType": "Button", "WidgetObject": {"ref": "btnOpen"}}]}],
        "children": [{"name": "btnOpen", "rect": {"m_SizeDelta": [300, 120]},
                      "components": [{"type": "Image"}, {"type": "Button"}, {"type": "UIButton"}]}]})"},
      {"Prefab/UI/Road/popup.prefab", R"({"rect": {}, "components": [
        {"type": "ClipPlayer", "m_Clips": [{"asset": "Assets/Main/Clips/popup_open.clip"}]},
        {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Popup.lua.txt"}, "m_SoundEffectOpen": "",
         "m_Animation": {"ref": ""}, "m_ShowUIBlur": true},
        {"type": "UIWidgetBinder", "WidgetDatas": [{"Name": "txtTitle", "WidgetType": "Text", "WidgetObject": {"ref": "txtTitle"}}]}],
        "children": [{"name": "txtTitle", "rect": {}, "components": [{"type": "TextMesh"}, {"type": "UIText"}]}]})"},
  };
}

// The home page with its button, and the game's sound groups.
class RoadTest : public FormsTest {
 protected:
  // The page opens last, when the blur, the event system and the sound groups are already in place
  // for the tap to reach.
  RoadTest() : FormsTest(RoadAssets()) {
    AddPopupBlur();
    GameObject::Make("events")->AddComponent<EventSystem>();
    host.app.Spawn(R"({"name": "Sound", "components": [{"type": "SoundComponent",
        "m_AudioMixer": {"asset": "Assets/Main/Audio/Game.mixer"},
        "m_SoundGroups": [{"Name": "Master", "AgentCount": 0}, {"Name": "UISfx", "AgentCount": 2}]}]})");
    GamePlay::GameMain::InitBuiltinComponents();
    OpenAndSettle("Road/home");
    Settle();
  }
};

TEST_F(RoadTest, ATapOnAButtonSoundsAndOpensAScriptedFormWithItsMaskBlurAndClip) {
  const Rect button = GameObject::Find("btnOpen")->GetComponent<Image>()->ScreenRect();
  // Checked before the tap, so that the same camera found enabled later is the form's doing.
  EXPECT_FALSE(popupCamera->IsEnabled());

  Tap(host.app, button.Center());
  // Each note is followed by a blank, hence the one at the end. Taking the diary also empties it,
  // so later checks see only newer notes.
  EXPECT_EQ(host.TakeDiary(), "clicked btnOpen ");
  // The click is read on a worker, however long that takes.
  host.app.StepUntil([&] { return Listen(host.app).LevelAt(kClick) > 0.5f; });

  // The script assigns popup without "local", which makes it a global that can be evaluated from
  // here. Anything but a number becomes 0.
  const auto serialId = static_cast<int>(host.Evaluate("popup").AsNumber().value_or(0));
  host.app.StepUntil([&] { return bool(ui->GetUIForm(serialId)); });
  // "done" is still missing here, because the opening clip is running.
  EXPECT_EQ(host.TakeDiary(), "new bind txtTitle init open ");
  const auto form = ui->GetUIForm(serialId)->GetGameObject();

  const auto mask = form->GetTransform()->Find("__ui_mask__");
  ASSERT_TRUE(mask);
  EXPECT_TRUE(mask->GetGameObject()->GetComponent<Engine::UISafeAreaAdapter>());
  EXPECT_TRUE(popupCamera->IsEnabled());
  // The blur component is tested first, so the feature is asked only when there is one.
  EXPECT_TRUE(GamePlay::GameMain::UIBlur && Engine::GaussianBlurFeature::Instance()->IsRuntimeEnabled());
  EXPECT_EQ(form->GetTransform()->Parent(), popupRoot->GetTransform());
  EXPECT_TRUE(form->GetComponent<ClipPlayer>()->IsPlaying("popup_open"));

  // The clip lasts 0.5 seconds, so 0.6 carries the form past its end, and OnOpenDone adds the one
  // remaining note.
  host.app.StepSeconds(0.6);
  EXPECT_EQ(host.TakeDiary(), "done ");
}

}  // namespace
}  // namespace Testing
