#include <gmock/gmock.h>

#include "client/ui/media/media_showcase.h"
#include "client/ui/media/ui_live2d.h"
#include "runtime/scene/game_object.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

// The scene "Media" of the application, as a person sees it in each language.
namespace Engine {
namespace {

using namespace Runtime;
using Testing::IsColor;

class MediaSceneTest : public testing::TestWithParam<std::string_view> {
 protected:
  MediaSceneTest() {
    const Handle<MediaShowcase> showcase = GameObject::Find("Canvas/Showcase")->GetComponent<MediaShowcase>();
    app.StepUntil([&] { return showcase->IsReady(); });
    app.StepSeconds(1.5);
    app.StepDrawn();
  }

  Testing::TestApp app{{.app = ZUVI_SOURCE_DIR "/content",
                        .settings = {{"mode", "editor"}, {"device.language", std::string(GetParam())}},
                        .scene = "Media"}};
};

TEST_P(MediaSceneTest, EveryWidgetShows) {
  const Bitmap screen = Testing::SaveScreenshot(fmt::format("media_{}", GetParam()));
  EXPECT_GT(Testing::CountPixels(screen, IsColor({255, 204, 51}, 12)), 500);   // the emoji and the link
  EXPECT_GT(Testing::CountPixels(screen, IsColor({252, 222, 200}, 6)), 5000);  // the character's face
  EXPECT_GT(Testing::CountPixels(screen, IsColor({90, 150, 220}, 6)), 5000);   // and her dress
  EXPECT_EQ(app.TakeErrors(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Languages, MediaSceneTest, testing::Values("English", "Japanese", "ChineseSimplified"));

}  // namespace
}  // namespace Engine
