/*
 * Checks how the camera manager picks the main camera, stacks the other cameras on it, converts
 * points between world, screen and canvas, and fits the canvas to a safe area. Cameras and
 * interface are spawned from short JSON texts, and the manager learns of them without any call
 * from the test. The display has a fixed size, so the expected pixels can be worked out by hand.
 */
#include "runtime/render/camera.h"

#include "client/services/cameras/camera_manager.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"
#include "tests/framework/framework_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::IsEmpty;

// Compares x and y only, so it serves two- and three-dimensional vectors alike.
MATCHER_P2(IsAt, x, y, "") { return std::abs(arg.x - x) < 0.05 && std::abs(arg.y - y) < 0.05; }

class CameraManagerTest : public Testing::FrameworkTest {
 protected:
  CameraManagerTest() { Screen::SetDisplaySize(1000, 2000); }

  // It sees 10 by 20 units around (x, 0), at 100 pixels to the unit.
  Handle<Camera> AddCamera(std::string_view kind, std::string_view type = "Unknown", float x = 0) {
    // Doubled braces are literal ones to fmt; the two single pairs take the component and camera
    // types. An orthographic size is half the height, so 10 gives 20 units on 2000 pixels.
    const auto object = app.Spawn(fmt::format(R"({{"components": [
        {{"type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 10}},
        {{"type": "{}", "m_CameraType": "{}"}}]}})",
                                              kind, type));
    // Set back by 10, so that points at z 0 lie in front of the camera.
    object->GetTransform()->SetPosition({x, 0, -10});
    return object->GetComponent<Camera>();
  }
  Handle<CanvasScaler> AddInterface() {
    return app
        .Spawn(R"({"components": [{"type": "UIComponent"}],
        "children": [{"name": "Root", "rect": {}, "components": [{"type": "CanvasScaler"}]}]})")
        ->GetComponentInChildren<CanvasScaler>();
  }

  CameraManager& cameras = *CameraManager::Instance();
};

TEST_F(CameraManagerTest, LatestWorldCameraIsTheMainOneUntilItIsDisabled) {
  const auto main = AddCamera("WorldCamera", "Main");
  const auto battle = AddCamera("WorldCamera", "Unknown", 3);
  // The camera enabled last wins, even over one whose type is Main.
  EXPECT_EQ(cameras.GetMainCamera(), battle);
  // The camera stands at x 3, so the point is at mid-width, 500, and one unit above the middle:
  // 1000 + 100 = 1100.
  EXPECT_THAT(cameras.WorldToScreen({3, 1, 0}), IsAt(500, 1100));
  EXPECT_THAT(cameras.ScreenToWorld({500, 1100, 10}), IsAt(0, 1));

  battle->SetOrthographicSize(2);
  cameras.ResetMainCamera();
  EXPECT_EQ(battle->OrthographicSize(), 10);
  // The reset goes to the origin, not back to x 3 where the camera was placed.
  EXPECT_THAT(battle->GetTransform()->LocalPosition(), IsAt(0, 0));

  battle->GetGameObject()->SetActive(false);
  EXPECT_EQ(cameras.GetMainCamera(), main);
  cameras.ClearAll();
  // Clearing does not lose a camera that still exists: the next question finds it again.
  EXPECT_EQ(cameras.GetMainCamera(), main);
  // With no UI camera the point is handed back unchanged.
  EXPECT_THAT(cameras.WorldToUI({3, 1, 0}), IsAt(3, 1));
}

TEST_F(CameraManagerTest, StackHoldsTheStoryThenTheInterfaceThenPopups) {
  // Spawned in the reverse of the expected stack, which shows that the order follows the kind of
  // camera and not its age.
  const auto popup = AddCamera("UICamera", "Popup");
  const auto ui = AddCamera("UICamera");
  const auto story = AddCamera("FabletCamera");
  const auto main = AddCamera("WorldCamera", "Main");
  cameras.ShowFabletCamera(false);
  EXPECT_FALSE(story->GetGameObject()->IsActiveInHierarchy());
  main->SetRendersPostProcessing(true);
  cameras.AddUICameraToMain();
  // The second call must not stack any camera twice.
  cameras.AddUICameraToMain();
  EXPECT_THAT(main->Stack(), ElementsAre(story, ui, popup));
  EXPECT_FALSE(main->RendersPostProcessing());

  cameras.ShowFabletCamera(true);
  EXPECT_TRUE(story->GetGameObject()->IsActiveInHierarchy() && main->RequiresDepthTexture());
  cameras.ReleaseMainCameraPostProcessTargets();
  EXPECT_FALSE(main->RequiresDepthTexture());

  cameras.ClearMainCamera();
  EXPECT_THAT(main->Stack(), IsEmpty());
  // The cleared main camera is no longer counted, which leaves story, interface and popup.
  // AddUICameraToMain finds it again and makes four.
  EXPECT_EQ(cameras.GetAllCameras(true).size(), 3);
  cameras.AddUICameraToMain();
  EXPECT_EQ(cameras.GetAllCameras(true).size(), 4);
}

TEST_F(CameraManagerTest, ScriptsConvertBetweenWorldScreenAndCanvas) {
  AddCamera("WorldCamera");
  const auto from = app.Spawn(R"({"rect": {}})")->GetComponent<RectTransform>();
  const auto to = app.Spawn(R"({"rect": {}})")->GetComponent<RectTransform>();
  from->SetPosition({101, 2, 0});
  to->SetPosition({98, 1, 0});
  EXPECT_THAT(cameras.CalculateUIPositionInAnotherUI(*from, *to), IsAt(0, 0));
  EXPECT_TRUE(app.Logged("UI camera not found, cannot convert coordinates"));
  // Standing at x 100, it keeps interface coordinates apart from world ones: world x 1 becomes
  // 101.
  AddCamera("UICamera", "Unknown", 100);
  EXPECT_THAT(cameras.CalculateUIPositionInAnotherUI(*from, *to), IsAt(3, 1));

  AddInterface();
  const auto answers = app.Lua().DoString(R"(
    local cameras, Vector3 = Host.Engine.CameraManager.Instance, Host.Runtime.Vector3
    local function show(at, inView) return ("%.0f %.0f %s; "):format(at.x, at.y, inView) end
    return show(cameras:WorldToUI(1, 2, 0)) .. show(cameras:UIToScreen(cameras:WorldToUI(Vector3(1, 2, 0)))) ..
           show(cameras:WorldToCanvas(Vector3(1, 2, 0))) .. show(cameras:WorldToCanvas(Vector3(6, 2, 0))))");
  // World (1, 2) is at pixel (600, 1200). The canvas is 750 units across 1000 pixels, so that
  // becomes (450, 900). World x 6 lies beyond the half width of 5 and is out of view. Only
  // WorldToCanvas returns a second value, hence the nil in the first two.
  EXPECT_EQ(answers[0].ToString(), "101 2 nil; 600 1200 nil; 450 900 true; 0 0 false; ");
}

TEST_F(CameraManagerTest, SafeAreaAlwaysStartsFromTheOriginalResolution) {
  EXPECT_EQ(cameras.GetScaled(8), 8);
  EXPECT_THAT(cameras.OriginalReferenceResolution(), IsAt(750, 1496));
  const auto scaler = AddInterface();
  cameras.ApplySafeAreaToCanvasScaler(100, 100, 300, 200);
  // The insets 300 and 200 leave 500 of 1000 pixels in width, so the width doubles to 1500. At
  // this match setting the height stays.
  EXPECT_THAT(scaler->ReferenceResolution(), IsAt(1500, 1496));
  scaler->SetMatchWidthOrHeight(0.5f);
  cameras.ApplySafeAreaToCanvasScaler(2000, 100, 0, 0);
  // The insets exceed the display height; the remainder is held at 1 pixel, giving a factor of
  // 2000 / 1 and no division by zero or less.
  EXPECT_THAT(scaler->ReferenceResolution(), IsAt(750, 1496 * 2000));
  cameras.ApplySafeAreaToCanvasScaler(100, 100, 300, 200);
  // Now the height grows: 1496 * 2000 / 1800 = 1662.2. Neither earlier call has left a trace in
  // the result.
  EXPECT_THAT(scaler->ReferenceResolution(), IsAt(750, 1662.2));
  EXPECT_NEAR(cameras.GetScaled(1800), 1496, 0.01);
}

TEST_F(CameraManagerTest, WhatIsDestroyedCountsAsNone) {
  const auto main = AddCamera("WorldCamera", "Main");
  DestroyImmediate(AddCamera("FabletCamera")->GetGameObject());
  cameras.AddUICameraToMain();
  cameras.ShowFabletCamera(true);
  EXPECT_THAT(main->Stack(), IsEmpty());

  const auto scaler = AddInterface();
  // Changed before the manager first asks for the scaler, so 600 by 900 is what it remembers as
  // the original, even after this scaler is gone.
  scaler->SetReferenceResolution({600, 900});
  EXPECT_EQ(cameras.GetCanvasScaler(), scaler);
  cameras.ClearAll();
  DestroyImmediate(main->GetGameObject());
  DestroyImmediate(scaler->GetTransform()->Parent()->GetGameObject());
  // With no main camera left, these three calls must do nothing and raise no error.
  cameras.AddUICameraToMain();
  cameras.ClearMainCamera();
  cameras.ResetMainCamera();
  EXPECT_FALSE(cameras.GetMainCamera());

  const auto next = AddInterface();
  EXPECT_EQ(cameras.GetCanvasScaler(), next);
  EXPECT_THAT(cameras.OriginalReferenceResolution(), IsAt(600, 900));
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace Engine
