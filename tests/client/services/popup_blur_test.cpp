/*
 * Checks which cameras a popup blurs and what that does to the picture. UIBlurComponent is
 * switched through Enable, which turns its popup camera on or off and registers the other cameras
 * with the shared GaussianBlurFeature. The tests read the result back in two ways: Blurred asks
 * the feature's settings camera by camera, and screenshots compare pixels near and away from the
 * edge between red and blue.
 */
#include "client/services/cameras/camera_manager.h"
#include "client/services/rendering/gaussian_blur_feature.h"
#include "client/services/rendering/ui_blur_component.h"
#include "client/ui/framework/forms/ui_manager.h"
#include "runtime/render/quality.h"
#include "tests/client/services/render_scene.h"
#include "tests/framework/framework_test.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Runtime;
using Testing::IsColor;

constexpr Color32 kRed{255, 0, 0};
constexpr Color32 kBlue{0, 0, 255};
constexpr Color32 kGreen{0, 255, 0};

// A world camera with a red and a blue half, a UI camera with nothing, and a popup camera with a green square.
class PopupBlurTest : public Testing::FrameworkTest {
 protected:
  // The screen is 200 by 100 and a canvas unit is one pixel, so box coordinates can be used
  // directly as pixel positions. The red and blue halves meet between x = 99 and x = 100.
  PopupBlurTest() : FrameworkTest({.settings = {{"screen.width", "200"}, {"screen.height", "100"}}}) {
    world.camera->GetGameObject()->AddComponent<WorldCamera>();
    ui.camera->GetGameObject()->AddComponent<UICamera>();
    world.Box({0, 0, 100, 100}, Color::Red());
    world.Box({100, 0, 100, 100}, Color::Blue());
    popup.Box({80, 30, 40, 40}, Color::Green());
    const auto object = app.Spawn(R"({"components": [{"type": "UIBlurComponent", "m_PopupRoot": {"ref": "Root"},
        "m_PopupCamera": {"ref": "Camera"}}],
        "children": [{"name": "Root", "rect": {}},
                     {"name": "Camera", "components": [{"type": "Camera", "m_Depth": 3, "m_ClearMode": "DepthOnly"},
                                                       {"type": "CameraBase", "m_CameraType": "Popup"}]}]})");
    blurs = object->GetComponent<UIBlurComponent>();
    popupCamera = object->GetTransform()->Find("Camera")->GetComponent<Camera>();
    // The popup canvas starts with its helper's own camera. It is handed to the camera that
    // UIBlurComponent controls, which must also draw the canvas's layer, and the helper's camera
    // is switched off so that it cannot draw the green square as well.
    popupCamera->SetCullingMask(1 << popup.layer);
    popup.canvas->SetWorldCamera(popupCamera);
    popup.camera->GetGameObject()->SetActive(false);
    app.Step();
  }

  std::vector<Handle<Camera>> Blurred() const {
    std::vector<Handle<Camera>> blurred;
    // The result follows the order of this list and not the order of registration, so the tests
    // can compare it with ElementsAre.
    for (const auto camera : {world.camera, ui.camera, popupCamera}) {
      if (blur->Settings().CanAddPass(camera)) blurred.push_back(camera);
    }
    return blurred;
  }

  // Layers 8, 9 and 10 keep the three canvases apart, since a camera's mask holds just its own
  // layer. Cameras with a depth above 0 clear depth alone, so the UI camera leaves the world's
  // picture standing.
  Testing::CanvasCamera world{8, 0};
  Testing::CanvasCamera ui{9, 1};
  Testing::CanvasCamera popup{10, 2};
  Handle<UIBlurComponent> blurs;
  Handle<Camera> popupCamera;
  Handle<GaussianBlurFeature> blur = GaussianBlurFeature::Instance();
};

TEST_F(PopupBlurTest, CoverAllLeavesTheWorldCamerasOut) {
  EXPECT_FALSE(popupCamera->IsEnabled());
  EXPECT_TRUE(UIManager::Instance()->PopupRoot());
  blurs->Enable(true, true);
  EXPECT_THAT(Blurred(), testing::ElementsAre(ui.camera));
  EXPECT_TRUE(popupCamera->IsEnabled());
  EXPECT_TRUE(blur->IsRuntimeEnabled());
  // Enable is called again without switching off first: the new choice replaces the old one, and
  // the world camera joins the list. The popup camera stays out of it in both modes.
  blurs->Enable(true, false);
  EXPECT_THAT(Blurred(), testing::ElementsAre(world.camera, ui.camera));
  app.Lua().Globals().Set("blurs", blurs);
  EXPECT_EQ(
      app.LuaError("blurs:Enable(false, false) assert(not Host.Engine.GaussianBlurFeature.Instance.IsRuntimeEnabled)"),
      "no error");
  EXPECT_FALSE(popupCamera->IsEnabled());
  EXPECT_TRUE(Blurred().empty());
}

TEST_F(PopupBlurTest, WantedBlurComesBackAfterAChangeOfQuality) {
  blurs->Enable(true, false);
  // Picks a level that differs from the current one, 1 when it is 0 and otherwise 0, so that the
  // quality really changes.
  Quality::SetLevel(Quality::Level() == 0 ? 1 : 0);
  EXPECT_TRUE(blur->IsRuntimeEnabled());
  EXPECT_THAT(Blurred(), testing::ElementsAre(world.camera, ui.camera));
  GaussianBlurFeature::OnAfterQualityLevelChanged();
  EXPECT_THAT(Blurred(), testing::ElementsAre(world.camera, ui.camera));
  // While the component lives, a rebuild of the feature ends with the blur on again. Once it is
  // destroyed nothing asks for the blur, so the same call leaves it off. DestroyImmediate matters
  // because the next line already depends on the component being gone.
  DestroyImmediate(blurs->GetGameObject());
  GaussianBlurFeature::OnAfterQualityLevelChanged();
  EXPECT_FALSE(blur->IsRuntimeEnabled());
}

TEST_F(PopupBlurTest, BehindThePopupIsBlurredAndThePopupIsNot) {
  blurs->Enable(true, false);
  const Bitmap picture = Testing::SaveScreenshot("popup_blur");
  EXPECT_THAT(picture.Pixel(20, 50), IsColor(kRed, 8));
  EXPECT_THAT(picture.Pixel(199, 50), IsColor(kBlue, 8));  // nothing of the far edge wraps round
  // Row 10 lies outside the green square, which covers rows 30 to 69, so these two pixels show the
  // blurred edge between the halves. Pixel 20 above is far enough from that edge to stay red.
  EXPECT_THAT(picture.Pixel(99, 10), testing::Not(IsColor(kRed, 60)));
  EXPECT_THAT(picture.Pixel(100, 10), testing::Not(IsColor(kBlue, 60)));
  // Two opposite corners and a point inside the square, from 80 + 40 - 1 = 119 and 30 + 40 - 1 =
  // 69. With a tolerance of 0, even a slight blur of the popup's edge would fail.
  for (const auto& [x, y] : {std::pair(80, 30), std::pair(119, 69), std::pair(100, 50)}) {
    EXPECT_THAT(picture.Pixel(x, y), IsColor(kGreen, 0)) << x << ", " << y;
  }
  blurs->Enable(false, false);
  const Bitmap sharp = Testing::Screenshot();
  EXPECT_THAT(sharp.Pixel(99, 10), IsColor(kRed, 0));
  EXPECT_THAT(sharp.Pixel(100, 50), IsColor(kBlue, 0));  // the popup camera is off
}

}  // namespace
}  // namespace Engine
