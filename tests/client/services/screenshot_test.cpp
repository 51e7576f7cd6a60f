/*
 * Checks screenshots from the request to the finished texture, sprite, file or gallery entry.
 * Captures answer through callbacks on later frames, so a test starts one, lets Await or StepUntil
 * run the app until the answer is there, and then inspects pixels or files. The fixture fixes the
 * clock and the time zone, since file names are built from the time. Failures are part of the
 * contract too: a capture that cannot succeed still answers, with an empty path or a null handle.
 */
#include "client/foundation/utils/paths.h"
#include "client/services/cameras/camera_base.h"
#include "client/services/screenshots/device_gallery.h"
#include "client/services/screenshots/screen_shot.h"
#include "runtime/os/files.h"
#include "runtime/render/render_texture.h"
#include "runtime/scene/time.h"
#include "tests/client/services/render_scene.h"
#include "tests/framework/framework_test.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Runtime;
using Testing::IsColor;

constexpr Color32 kRed{255, 0, 0};
constexpr Color32 kBlue{0, 0, 255};
constexpr Color32 kBlack{0, 0, 0};
constexpr int64_t kNoon = 1'767'268'800'000;  // 2026-01-01 12:00:00 UTC

class ScreenShotTest : public Testing::FrameworkTest {
 protected:
  ScreenShotTest() : FrameworkTest({.settings = {{"screen.width", "200"}, {"screen.height", "100"}}}) {
    // Names use local time, so without a fixed zone the expected 120000 would depend on the
    // machine that runs the test.
    setenv("TZ", "UTC", 1);
    Time::SetWall(kNoon);
    scene.Box({0, 0, 100, 100}, Color::Red());
    scene.Box({100, 0, 100, 100}, Color::Blue());
    app.Step();
  }

  // Runs the app until the callback has filled result, then returns a copy. The optional stays
  // filled, so it must be reset before it is used for another capture, or the next wait ends at
  // once with the old answer.
  template <class Result>
  Result Await(std::optional<Result>& result) {
    app.StepUntil([&] { return result.has_value(); });
    return *result;
  }
  static Bitmap PixelsOf(Handle<Texture> texture) { return ScreenShot::PixelsOf(texture).value(); }

  Testing::CanvasCamera scene{8, 0};
};

TEST_F(ScreenShotTest, ResizesFitTheirPictureAsAsked) {
  using enum ResizeMode;
  // KeepAspectRatio gives the area of the target that the picture fills: 1080 * 1000 / 1920 = 562
  // rows, starting at (1000 - 562) / 2 = 219. Crop gives the area to take from the source instead:
  // a square of 1080, starting at (1920 - 1080) / 2 = 420.
  EXPECT_EQ(ScreenShot::Fit({1920, 1080}, {1000, 1000}, KeepAspectRatio), (PixelRect{0, 219, 1000, 562}));
  EXPECT_EQ(ScreenShot::Fit({1920, 1080}, {1000, 1000}, Crop), (PixelRect{420, 0, 1080, 1080}));
  EXPECT_EQ(ScreenShot::Fit({100, 200}, {100, 100}, KeepAspectRatio), (PixelRect{25, 0, 50, 100}));
  EXPECT_EQ(ScreenShot::Fit({100, 200}, {100, 100}, Crop), (PixelRect{0, 50, 100, 100}));

  std::optional<Handle<Texture>> boxed;
  ScreenShot::CaptureScreenAsTexture(100, 100, KeepAspectRatio, [&](Handle<Texture> texture) { boxed = texture; });
  const Bitmap letterbox = PixelsOf(Await(boxed));
  EXPECT_EQ(letterbox.Width(), 100);
  // The 200 by 100 screen shrinks to 100 by 50 and sits in rows 25 to 74, so row 10 lies in the
  // black bar.
  EXPECT_THAT(letterbox.Pixel(50, 10), IsColor(kBlack));
  EXPECT_THAT(letterbox.Pixel(20, 50), IsColor(kRed));
  EXPECT_THAT(letterbox.Pixel(80, 50), IsColor(kBlue));

  std::optional<Handle<Texture>> cropped;
  ScreenShot::CaptureScreenAsTexture(50, 100, Crop, [&](Handle<Texture> texture) { cropped = texture; });
  const Bitmap middle = PixelsOf(Await(cropped));
  // The crop takes columns 75 to 124 of the screen at full size. Pixel 10 is therefore column 85,
  // in the red half, and pixel 40 is column 115, in the blue half.
  EXPECT_THAT(middle.Pixel(10, 50), IsColor(kRed));
  EXPECT_THAT(middle.Pixel(40, 50), IsColor(kBlue));
}

TEST_F(ScreenShotTest, ScreenGoesToAFileNamedByTheTimeAndNeverOverAnother) {
  std::vector<std::string> paths;
  // Both captures are requested before a frame runs and under the same clock, so they compete for
  // one name. The second gets the suffix _1.
  for (int i = 0; i < 2; ++i) ScreenShot::CaptureScreen([&](std::string path) { paths.push_back(path); });
  app.StepUntil([&] { return paths.size() == 2; });
  const Path folder = Utils::GetScreenshotPath();
  EXPECT_EQ(paths[0], (folder / "CameraScreenshot_20260101_120000.png").string());
  EXPECT_EQ(paths[1], (folder / "CameraScreenshot_20260101_120000_1.png").string());
  const Bitmap saved = Bitmap::Decode(ReadFile(paths[0]));
  EXPECT_EQ(saved.Width(), 200);
  EXPECT_EQ(saved.Height(), 100);
  EXPECT_THAT(saved.Pixel(150, 50), IsColor(kBlue));

  // An explicit path is written over.
  ScreenShot::SaveScreenshot(Testing::PaintTexture({"G"}), paths[0]);
  // The saved screen was 200 wide, so a width of 1 shows that the painted texture took its place.
  EXPECT_EQ(Bitmap::Decode(ReadFile(paths[0])).Width(), 1);
}

TEST_F(ScreenShotTest, CameraIsCapturedIntoItsOwnPicture) {
  // This component makes the scene's camera the main camera, which the camera captures look for.
  // Without it they fail, as a later test shows.
  scene.camera->GetGameObject()->AddComponent<WorldCamera>();
  const auto own = Create<RenderTexture>(10, 10);
  std::optional<Handle<Sprite>> sprite;
  ScreenShot::CaptureAsSprite(100, 50, [&](Handle<Sprite> captured) { sprite = captured; });
  // The target is set after the request but before a frame has run, so the capture meets a camera
  // that already draws elsewhere. It must yield the 100 by 50 asked for rather than 10 by 10, and
  // put this target back afterwards.
  scene.camera->SetTargetTexture(own);
  const Handle<Sprite> captured = Await(sprite);
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->GetRect(), (Rect{0, 0, 100, 50}));
  EXPECT_EQ(captured->Pivot(), Vector2(0.5f, 0.5f));
  const Bitmap pixels = PixelsOf(captured->GetTexture());
  EXPECT_THAT(pixels.Pixel(25, 25), IsColor(kRed));
  EXPECT_EQ(scene.camera->TargetTexture(), own);
  EXPECT_EQ(app.LuaError(R"(
      local ScreenShot = Host.Engine.ScreenShot
      ScreenShot.CaptureAsTexture(20, 10, ScreenShot.ResizeMode and 1 or 1, function(t) captured = t end))"),
            "no error");
  app.StepUntil([&] { return !app.Lua().Globals().Get("captured").IsNothing(); });
}

TEST_F(ScreenShotTest, EveryCaptureCallsBackOnceEvenWhenItFails) {
  std::optional<std::string> path;
  std::optional<Handle<Sprite>> sprite;
  ScreenShot::Capture(10, 10, [&](std::string saved) { path = saved; });  // no main camera
  ScreenShot::CaptureAsSprite(10, 10, [&](Handle<Sprite> captured) { sprite = captured; });
  EXPECT_EQ(Await(path), "");
  EXPECT_FALSE(Await(sprite));
  EXPECT_EQ(app.TakeErrors(),
            (std::vector<std::string>{"CaptureTexture: camera is null.", "CaptureTexture: camera is null."}));

  // A plain file now occupies the folder's path, so the screenshot cannot be written there.
  ReplaceFile(Utils::GetScreenshotPath(), "a file where the folder should be");
  // The earlier answer was also an empty path. Without the reset, the next check would pass on
  // that old value before the new capture had run.
  path.reset();
  ScreenShot::CaptureScreen([&](std::string saved) { path = saved; });
  EXPECT_EQ(Await(path), "");
  EXPECT_EQ(app.TakeErrors().size(), 1u);
}

TEST_F(ScreenShotTest, GalleryKeepsEveryPictureInsideItsFolder) {
  std::vector<bool> answers;
  const auto note = [&](bool saved) { answers.push_back(saved); };
  ScreenShot::SaveToGallery(nullptr, note);
  EXPECT_TRUE(app.Logged("SaveToGallery: texture is null"));
  // Two pictures saved within the same second would share a name, so the second is stored with "
  // (2)" added.
  for (int i = 0; i < 2; ++i) ScreenShot::SaveToGallery(Testing::PaintTexture({"R"}), note);
  ScreenShot::SaveTextureToGallery(Testing::PaintTexture({"R"}), "../outside", note);
  app.StepUntil([&] { return answers.size() == 4; });
  // The order in which the answers arrive is not part of the check. The two false ones belong to
  // the null texture and to the name that leads out of the folder.
  EXPECT_THAT(answers, testing::UnorderedElementsAre(false, true, true, false));
  EXPECT_TRUE(app.Logged("Failed to save image"));
  const Path album = Path(DeviceGallery::Folder()) / "Screenshots";
  EXPECT_TRUE(std::filesystem::exists(album / "Screenshot_20260101120000.png"));
  EXPECT_TRUE(std::filesystem::exists(album / "Screenshot_20260101120000 (2).png"));
  EXPECT_FALSE(std::filesystem::exists(Path(DeviceGallery::Folder()) / "../outside"));
}

}  // namespace
}  // namespace Engine
