/*
 * Plays a splash cover's forward and backward transitions against half-second clips and checks
 * when callbacks run, which request waits and when the cover disappears. A request made during a
 * running transition is queued, and a later one takes its place in the queue. Forward leaves the
 * cover standing, while backward calls back and then fades it out until its object is inactive.
 * The waits are chosen to fall between these events, so they depend on the clip length written by
 * the fixture.
 */
#include "client/ui/framework/widgets/ui_splash_screen.h"

#include <gmock/gmock.h>

#include "runtime/scene/game_object.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/support/test_app.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

// A cover whose clips last half a second.
class UISplashScreenTest : public testing::Test {
 protected:
  // Writes both clips under the names the widget looks for. MakeCover's default list spells out
  // the same file names, so the two must be changed together if the constants do.
  UISplashScreenTest() {
    for (const char* clip : {UISplashScreen::ForwardClip, UISplashScreen::BackwardClip}) {
      app.Folder().Write(fmt::format("Assets/Main/Clips/{}.clip", clip), R"({"length": 0.5})");
    }
  }

  // The reference "." points the widget at the ClipPlayer on its own object. Passing "[]" gives a
  // player without clips.
  Handle<UISplashScreen> MakeCover(std::string_view clips = R"([{"asset": "Assets/Main/Clips/UnUpdateUI01.clip"},
      {"asset": "Assets/Main/Clips/UnUpdateUI02.clip"}])") {
    const auto object = app.Spawn(fmt::format(R"({{"name": "cover", "rect": {{}},
        "components": [{{"type": "Image"}}, {{"type": "ClipPlayer", "m_Clips": {}}},
                       {{"type": "UISplashScreen", "m_Animation": {{"ref": "."}}}}]}})",
                                              clips));
    return object->GetComponent<UISplashScreen>();
  }
  Action Note(std::string name) {
    return [this, name] { heard.push_back(name); };
  }

  Testing::TestApp app{{.files = {{"app.json", R"({"mode": "editor"})"}}}};
  std::vector<std::string> heard;
};

TEST_F(UISplashScreenTest, BackwardWaitsForForwardThenFadesTheCoverAway) {
  const auto cover = MakeCover();
  cover->PlaySplash(true, Note("forward"));
  // Forward runs from 0 to 0.5 s and the queued backward from there to about 1.0 s. The checks
  // come at 0.6 s, with one callback heard, and at 1.1 s, with both; at 1.2 s the cover is partly
  // faded but active, and at 1.4 s it is gone.
  app.StepSeconds(0.2);
  cover->PlaySplash(false, Note("backward"));
  EXPECT_TRUE(app.Logged("Animation is playing, queuing next splash"));
  app.StepSeconds(0.4);
  EXPECT_THAT(heard, ElementsAre("forward"));
  EXPECT_TRUE(cover->IsPlayingAnimation());
  app.StepSeconds(0.5);
  EXPECT_THAT(heard, ElementsAre("forward", "backward"));
  const auto image = cover->GetComponent<Image>();
  app.StepSeconds(0.1);
  EXPECT_LT(image->GetColor().a, 1);
  EXPECT_TRUE(cover->GetGameObject()->IsActiveSelf());
  app.StepSeconds(0.2);
  EXPECT_FALSE(cover->GetGameObject()->IsActiveSelf());
}

TEST_F(UISplashScreenTest, OnlyTheLatestQueuedRequestRuns) {
  const auto cover = MakeCover();
  cover->PlaySplash(true, Note("first"));
  cover->PlaySplash(true, Note("second"));
  cover->PlaySplash(true, Note("third"));
  // Two clips take 1.0 s, so 1.2 s is enough for the first and the third. The second was replaced
  // while it waited, and its callback is dropped without being called.
  app.StepSeconds(1.2);
  EXPECT_THAT(heard, ElementsAre("first", "third"));
  EXPECT_TRUE(cover->GetGameObject()->IsActiveSelf());  // covering, after forward transitions
}

TEST_F(UISplashScreenTest, CallbackThatStartsAnotherTransitionIsHeardOnceAndSoIsTheNewOne) {
  const auto cover = MakeCover();
  cover->PlaySplash(true, [&] {
    heard.push_back("forward");
    // The new request comes from inside the callback of the transition that is just ending. It has
    // to start its own run, and finishing the old one must neither clear the new callback nor call
    // the old one again.
    cover->PlaySplash(false, Note("backward"));
  });
  app.StepSeconds(0.6);
  EXPECT_THAT(heard, ElementsAre("forward"));
  EXPECT_TRUE(cover->IsPlayingAnimation());
  app.StepSeconds(0.6);
  EXPECT_THAT(heard, ElementsAre("forward", "backward"));
  app.StepSeconds(0.4);
  EXPECT_FALSE(cover->GetGameObject()->IsActiveSelf());
}

TEST_F(UISplashScreenTest, MissingClipTakesNoTime) {
  const auto cover = MakeCover("[]");
  cover->PlaySplash(false, Note("backward"));
  // Without a clip there is nothing to wait for, so the callback comes within two frames instead
  // of half a second.
  app.Step(2);
  EXPECT_THAT(heard, ElementsAre("backward"));
  EXPECT_EQ(app.LuaError("local cover = Host.Runtime.GameObject.Find('cover') assert(cover)"), "no error");
}

}  // namespace
}  // namespace Engine
