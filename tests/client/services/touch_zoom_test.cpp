/*
 * Feeds pairs of touch points and wheel deltas to a zoom manager and checks the texts that its
 * start, change and end events leave in a list. Seen() empties that list as it returns it, so an
 * expectation covers only what followed the last one. The wheel test also steps the app's clock,
 * because the cool-down depends on it.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "client/services/touch/zoom_manager.h"
#include "runtime/scene/time.h"
#include "tests/support/test_app.h"

namespace Engine {
namespace {

using Runtime::TouchPhase;
using Runtime::Vector2;

// Two fingers on the x axis, that far apart.
TouchPoint At(float x, TouchPhase phase = TouchPhase::Moved) { return {phase, Vector2(x, 0)}; }

class ZoomManagerTest : public testing::Test {
 protected:
  ZoomManagerTest() {
    zoom.OnZoomStarted.Add([this](float at) { seen.push_back(fmt::format("started {}", at)); });
    zoom.OnZoomChanged.Add([this](float at, float rate) { seen.push_back(fmt::format("{} x{}", at, rate)); });
    zoom.OnZoomEnded.Add([this](float at) { seen.push_back(fmt::format("ended {}", at)); });
  }

  std::vector<std::string> Seen() { return std::exchange(seen, {}); }

  Testing::TestApp app;
  ZoomManager zoom;
  std::vector<std::string> seen;
};

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(ZoomManagerTest, APinchScalesByTheRatioOfTheFingerDistances) {
  zoom.InitializeZoom(At(0), At(100, TouchPhase::Began));
  zoom.UpdateZoom(At(0, TouchPhase::Stationary), At(150));
  zoom.UpdateZoom(At(0, TouchPhase::Stationary), At(150));
  zoom.UpdateZoom(At(0, TouchPhase::Stationary), At(9));
  zoom.UpdateZoom(At(0, TouchPhase::Stationary), At(300, TouchPhase::Stationary));
  // Of the four updates just the first counts: the repeated 150 gives a ratio of 1, a distance of
  // 9 is too short, and at 300 both fingers are stationary.
  EXPECT_THAT(Seen(), ElementsAre("started 1", "1.5 x1.5"));
  EXPECT_TRUE(zoom.IsZooming());

  zoom.UpdateZoom(At(0, TouchPhase::Stationary), At(150, TouchPhase::Ended));
  zoom.EndZoom();
  EXPECT_THAT(Seen(), ElementsAre("ended 1.5"));
  EXPECT_FALSE(zoom.IsZooming());
}

TEST_F(ZoomManagerTest, TheZoomStaysWithinItsLimitsButTheRateIsTheStep) {
  zoom.SetZoom(9);
  zoom.InitializeZoom(At(0), At(100, TouchPhase::Began));
  zoom.UpdateZoom(At(0), At(150));
  zoom.SetZoom(20);
  zoom.SetZoom(10.0005f);
  zoom.SetZoom(0.01f);
  // The pinch asks for 9 * 1.5 = 13.5 and stops at 10, yet its rate stays 1.5. Setting 20 or
  // 10.0005 leaves the zoom at 10 and is silent. The last rate equals 0.1 / 10, taken from the
  // limited zoom.
  EXPECT_THAT(Seen(), ElementsAre("9 x9", "started 9", "10 x1.5", "0.1 x0.01"));

  zoom.MinZoom = 2;
  zoom.MaxZoom = 5;
  // Goes back to 1 even below the new minimum of 2, and drops the running pinch without an end
  // event.
  zoom.ResetZoom();
  EXPECT_EQ(zoom.CurrentZoom(), 1);
  EXPECT_FALSE(zoom.IsZooming());
  EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(ZoomManagerTest, ASecondPinchBeginningOverAnUnendedOneStartsAfresh) {
  zoom.InitializeZoom(At(0), At(100, TouchPhase::Began));
  zoom.InitializeZoom(At(0), At(400, TouchPhase::Began));
  zoom.UpdateZoom(At(0), At(600));
  // The rate is 600 / 400, measured from the second pinch.
  EXPECT_THAT(Seen(), ElementsAre("started 1", "ended 1", "started 1", "1.5 x1.5"));
}

TEST_F(ZoomManagerTest, FingersThatBeganOnOnePointGiveNoInfiniteRate) {
  zoom.InitializeZoom(At(50), At(50, TouchPhase::Began));
  zoom.UpdateZoom(At(0), At(100));
  zoom.UpdateZoom(At(0), At(200));
  // After a distance of zero, 100 only becomes the new base; the rate is then 200 / 100.
  EXPECT_THAT(Seen(), ElementsAre("started 1", "2 x2"));
}

TEST_F(ZoomManagerTest, TheWheelZoomsExponentiallyAndAddsUpWhatComesDuringItsCoolDown) {
  app.StepSeconds(0.1);
  zoom.HandleMouseWheelZoom(3);
  EXPECT_FLOAT_EQ(zoom.CurrentZoom(), std::exp(0.03f));
  app.Step(1, 0.02);
  zoom.HandleMouseWheelZoom(2);
  EXPECT_FLOAT_EQ(zoom.CurrentZoom(), std::exp(0.03f));
  app.Step(1, 0.05);
  zoom.HandleMouseWheelZoom(1);
  // The 2 held back during the cool-down joins this 1, and at 0.01 per unit they give exp(0.03)
  // once more.
  EXPECT_FLOAT_EQ(zoom.CurrentZoom(), std::exp(0.03f) * std::exp(0.03f));
  zoom.HandleMouseWheelZoom(0.005f);

  zoom.ResetZoom();
  zoom.HandleMouseWheelZoomSmooth(30);
  // This is not exp(0.3), about 1.35, so the smooth variant follows another formula.
  EXPECT_FLOAT_EQ(zoom.CurrentZoom(), 1.5f);
}

}  // namespace
}  // namespace Engine
