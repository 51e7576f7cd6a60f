/*
 * Opens a whole form made of files built here: a Lua script, a particle effect, the form's prefab
 * and the Live2D model from the content directory. As the form initialises, its script fetches
 * both widgets and starts their loads, whose callbacks leave lines in a diary. The test collects
 * the diary until both have reported, then checks the model's blinking and the pixels on the
 * screen and in the widget's texture.
 */
#include <gmock/gmock.h>

#include "client/ui/media/ui_live2d.h"
#include "client/ui/media/ui_particle.h"
#include "runtime/motion/puppets/puppet.h"
#include "runtime/os/files.h"
#include "runtime/render/render_texture.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "tests/client/ui/framework/forms_fixture.h"
#include "tests/support/pixels.h"

// A form whose script reaches its Live2D widget and its particle widget through the binder, as the game's forms do.
namespace Testing {
namespace {

using namespace Runtime;
using ::testing::HasSubstr;

const Path kContent = Path(ZUVI_SOURCE_DIR) / "content";

// Paths are relative to Assets/Main, while references inside the files spell it out. The names
// "l2dHero" and "ptcSparks" must agree between the script and the binder's list, and each "ref" is
// a path below the form's root, so renaming a child means changing both.
Assets StageAssets() {
  // The mask is 60 units wide, so no point in it is more than 30 from an edge, while a spark flies
  // up to 60 x 1 = 60 units. Without clipping the spray would spill over.
  Assets assets = {
      {"Lua/UI/Stage.lua.txt", R"(
        Stage = {}
        function Stage:New(logic) return setmetatable({}, { __index = Stage }) end
        function Stage:Bind(binder) self.binder = binder end
        function Stage:OnInit()
          local Binder = Host.Engine.UIWidgetBinder
          local hero = Binder.GetWidgetComponent(self.binder, "l2dHero")
          hero:LoadModel("Assets/Main/Live2D/aoi/aoi.prefab", function(ok, model)
            diary.note("model " .. tostring(ok) .. " " .. (model and model.GameObject.Name or "none"))
          end)
          local sparks = Binder.GetWidgetComponent(self.binder, "ptcSparks")
          sparks:Load("Assets/Main/Effects/green.prefab", function(ok)
            diary.note("sparks " .. tostring(ok))
            if ok then sparks:Play(nil, 0) end
          end)
        end
        function Stage:OnOpen() end
        function Stage:OnOpenDone() end
        function Stage:OnReveal() end
        function Stage:OnCover() end
        function Stage:OnClose() end
        function Stage:GetDataChangedMark() return 0 end)"},
      {"Effects/green.prefab", R"({"name": "green", "components": [
        {"type": "ParticleSystem", "m_Settings": {"rate": 300, "lifetime": 1, "speed": 60, "size": 12,
          "colors": ["#00FF00"], "maxParticles": 500}}, {"type": "ParticleRenderer"}]})"},
      {"Prefab/UI/Test/stage.prefab", R"({"rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1]}, "components": [
        {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Stage.lua.txt"}, "m_SoundEffectOpen": ""},
        {"type": "UIWidgetBinder", "WidgetDatas": [
          {"Name": "l2dHero", "WidgetType": "Live2D", "WidgetObject": {"ref": "Hero"}},
          {"Name": "ptcSparks", "WidgetType": "UIParticle", "WidgetObject": {"ref": "Mask/Sparks"}}]}],
        "children": [
          {"name": "Hero", "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
                                    "m_SizeDelta": [256, 256]}, "components": [{"type": "UILive2D"}]},
          {"name": "Mask", "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
                                    "m_AnchoredPosition": [400, 100], "m_SizeDelta": [60, 60]},
           "components": [{"type": "RectClip"}],
           "children": [{"name": "Sparks", "rect": {"m_SizeDelta": [60, 60]},
                         "components": [{"type": "ParticleGraphic"}, {"type": "UIParticle"}]}]}]})"},
  };
  for (const char* file : {"aoi.png", "aoi.png.meta", "aoi.puppet", "aoi.prefab", "aoi.animator", "aoi.expressions",
                           "idle.clip", "wave.clip"}) {
    // One relative path serves as the key in the table and as the place under the content
    // directory.
    const std::string path = std::string("Live2D/aoi/") + file;
    assets[path] = ReadFile(kContent / "Assets/Main" / path);
  }
  return assets;
}

// The base class takes the files and opens forms. The canvas is added to the UI's root, above the
// forms that are drawn through it.
class MediaFormsTest : public FormsTest {
 protected:
  MediaFormsTest() : FormsTest(StageAssets()) { ui->ZuviUI()->GetGameObject()->AddComponent<Canvas>(); }

  template <class T>
  Handle<T> Widget(int serialId, std::string_view path) {
    // The path starts at the form's own object, so "Hero" is a direct child of the prefab's root.
    return Logic(serialId)->GetTransform()->Find(path)->GetGameObject()->GetComponent<T>();
  }
};

TEST_F(MediaFormsTest, AFormsScriptLoadsAModelAndPlaysAnEffectThroughTheBinder) {
  const int stage = OpenAndSettle("Test/stage");
  std::string diary;
  host.app.StepUntil([&] {
    // The two loads may end in different frames and in either order, so the pieces are joined
    // until both words are there. The words appear on failure too, which ends the wait and leaves
    // the verdict to the checks below.
    diary += host.TakeDiary();
    return diary.find("model") != diary.npos && diary.find("sparks") != diary.npos;
  });
  EXPECT_THAT(diary, HasSubstr("model true aoi(Clone)"));
  EXPECT_THAT(diary, HasSubstr("sparks true"));

  // The model idles and blinks, and is drawn into the widget's texture.
  const Handle<Engine::UILive2D> hero = Widget<Engine::UILive2D>(stage, "Hero");
  float low = INFINITY;
  float high = -INFINITY;
  // 300 frames, or five seconds at 60 frames a second, are enough for at least one blink.
  for (int frame = 0; frame < 5 * 60; ++frame) {
    host.app.Step();
    low = std::min(low, hero->Model()->ShownValue("ParamEyeLOpen"));
    high = std::max(high, hero->Model()->ShownValue("ParamEyeLOpen"));
  }
  EXPECT_LT(low, 0.1f);
  EXPECT_GT(high, 0.9f);

  // The sparks show inside their mask only.
  host.app.StepDrawn();
  const Bitmap screen = SaveScreenshot("media_form");
  const Handle<RectTransform> mask = Logic(stage)->GetTransform()->Find("Mask").As<RectTransform>();
  // The mask's corners are taken from its own rectangle and turned into world points, which are
  // compared with pixels directly. This keeps the check right if the form is laid out elsewhere.
  const Vector3 low_corner = mask->TransformPoint({mask->GetRect().x, mask->GetRect().y, 0});
  const Vector3 high_corner = mask->TransformPoint({mask->GetRect().XMax(), mask->GetRect().YMax(), 0});
  int inside = 0;
  int outside = 0;
  // The wide tolerance also catches green that is blended with what lies behind it, so a faint
  // leak past the mask would be counted.
  const auto green = IsColor({0, 255, 0}, 80);
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      if (!green.Matches(screen.Pixel(x, y))) continue;
      // One pixel of slack on every side allows for edges that do not fall on whole pixels.
      const bool within =
          x >= low_corner.x - 1 && x < high_corner.x + 1 && y >= low_corner.y - 1 && y < high_corner.y + 1;
      (within ? inside : outside)++;
    }
  }
  // The mask covers 60 x 60 = 3600 pixels, so this asks for about a twelfth of it.
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
  int drawn = 0;
  const Bitmap texture = hero->Texture()->ReadPixels();
  // Only pixels more than half opaque count as the model, not the texture's empty ground.
  for (int y = 0; y < texture.Height(); ++y) {
    for (int x = 0; x < texture.Width(); ++x) drawn += texture.Pixel(x, y).a > 128;
  }
  EXPECT_GT(drawn, 2000);
}

}  // namespace
}  // namespace Testing
