/*
 * Drives a timeline panel through its data calls, frames and pointer gestures, and reads the
 * result back from the objects it builds. Tracks, markers and the total duration only change the
 * data; the objects follow on an explicit rebuild or on the next frame. The tests then find those
 * objects by name, so the names are part of what is checked. Taps reach the panel through the
 * event system and the canvas's raycaster, in a window of 400 by 300.
 */
#include <gmock/gmock.h>

#include "client/ui/media/ui_timeline.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Engine {
namespace {

using namespace Runtime;
using ::testing::ElementsAre;

class UITimelineTest : public ::testing::Test {
 protected:
  UITimelineTest() {
    canvas->GetGameObject()->AddComponent<GraphicRaycaster>();
    app.Step();
  }
  ~UITimelineTest() override { EXPECT_THAT(app.TakeErrors(), ElementsAre()); }

  float Height() const { return timeline->GetRectTransform()->GetRect().height; }
  // Returns each match, so a count of one also proves that no duplicate was built.
  std::vector<Handle<GameObject>> Named(std::string_view name) const {
    std::vector<Handle<GameObject>> found;
    for (const auto& child : timeline->GetComponentsInChildren<RectTransform>(true)) {
      if (child->GetGameObject()->Name() == name) found.push_back(child->GetGameObject());
    }
    return found;
  }
  // Takes the first match and throws if there is none, which fails the test.
  std::string TextOf(std::string_view name) const { return Named(name).at(0)->GetComponent<Text>()->GetText(); }
  // The label rows, as text, pivot and horizontal offset.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const auto& row : Named("marker_row")) {
      const auto rect = row->GetTransform().As<RectTransform>();
      rows.push_back(fmt::format("{}@{:.3g}:{}:{}", row->GetComponentInChildren<Text>()->GetText(), rect->AnchorMin().x,
                                 rect->Pivot().x, rect->AnchoredPosition().x));
    }
    return rows;
  }

  // Members are initialised in this order, and it matters: the app comes first, and the timeline
  // needs the canvas as its parent.
  Testing::TestApp app{{.settings = {{"screen.width", "400"}, {"screen.height", "300"}}}};
  Handle<EventSystem> events = GameObject::Make("events")->AddComponent<EventSystem>();
  Handle<Canvas> canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>();
  Handle<UITimeline> timeline = app.Spawn(R"({"name": "timeline", "rect": {"m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1],
      "m_Pivot": [0, 1], "m_SizeDelta": [400, 100]}, "components": [{"type": "UITimeline"}]})",
                                          canvas->GetTransform())
                                    ->GetComponent<UITimeline>();
};

TEST_F(UITimelineTest, ThePanelIsAsHighAsItsTracksAndLabels) {
  timeline->Rebuild();
  EXPECT_EQ(Height(), 22 + 24 + 20);
  // No rebuild is asked for here; the frame stepped below has to pick up the added data.
  for (int i = 0; i < 3; ++i) timeline->AddTrack(fmt::format("t{}", i), 0, 500, 1, 1, 1, 1);
  timeline->AddMarker("boom", 250, 1, 0, 0, 1);
  app.Step();
  // Against the empty panel's 66, three tracks and one labelled marker make 140. Such a marker
  // takes two rows, one for its time and one for its label.
  EXPECT_EQ(Height(), 22 + 78 + 40);
  EXPECT_EQ(Named("track_bg_2").size(), 1u);
  EXPECT_EQ(TextOf("lbl"), "t0");
}

TEST_F(UITimelineTest, MarkersShareALineByMillisecondAndALabelBlockWhenClose) {
  timeline->SetTotalDuration(10000);
  // The times are out of order on purpose, as the rows must come out sorted. 1000.4 and 999.6 both
  // round to 1000 and share one line with the labelled marker below. An empty label adds no row
  // beyond the time.
  for (const float time : {1000.4f, 999.6f, 1050.0f, 500.0f, 9500.0f}) timeline->AddMarker("", time, 1, 0, 0, 1);
  timeline->AddMarker("hit", 1000, 1, 0, 0, 1);
  timeline->Rebuild();
  EXPECT_EQ(Named("marker_1000").size(), 1u);
  EXPECT_EQ(Named("marker_1050").size(), 1u);
  // 500 and 1000 lie 0.05 apart, then 1050 within 0.08 of their middle, 0.075; 9500 stands alone at the right.
  EXPECT_THAT(Rows(), ElementsAre("500ms@0.09:0:-2", "1000ms@0.09:0:-2", "hit@0.09:0:-2", "1050ms@0.09:0:-2",
                                  "9500ms@0.95:1:2"));
}

TEST_F(UITimelineTest, TheHeaderShowsTheTotalInWholeMilliseconds) {
  const std::pair<float, std::string_view> cases[] = {
      {0, "Total: 0ms (0.00s)"}, {2500, "Total: 2500ms (2.50s)"}, {2500.5f, "Total: 2500ms (2.50s)"}};
  for (const auto& [total, shown] : cases) {
    timeline->SetTotalDuration(total);
    timeline->Rebuild();
    EXPECT_EQ(TextOf("header_dur"), shown);
  }
  // Only the header drops the fraction; the stored duration keeps it.
  EXPECT_FLOAT_EQ(timeline->TotalDuration(), 2500.5f);
}

TEST_F(UITimelineTest, AClickSeeksAndThePlayheadRunsOnceToTheEnd) {
  std::vector<float> seeks;
  timeline->SetSeekCallback([&](float time) { seeks.push_back(time); });
  timeline->Play();  // nothing built yet: nothing to move
  app.Step();
  timeline->Stop();
  timeline->SetTotalDuration(4000);
  app.Step();
  // The panel hangs from the top left and is as wide as the window, so x = 300 is 0.75 of it, or
  // 3000 of 4000 ms. At y = 290 the tap lands 10 below the top edge.
  Testing::Tap(app, {300, 290});
  EXPECT_THAT(seeks, ElementsAre(3000));
  // A seek shows the playhead without starting playback.
  EXPECT_TRUE(timeline->Playhead()->IsActiveSelf());
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_EQ(timeline->Playhead()->GetTransform().As<RectTransform>()->AnchorMin().x, 0.75f);

  timeline->AddTrack("", 0, 100, 1, 1, 1, 1);  // a rebuild hides what a seek showed
  app.Step();
  EXPECT_FALSE(timeline->Playhead()->IsActiveSelf());

  timeline->SetTotalDuration(1000);
  timeline->Play();
  app.StepSeconds(0.5);
  // The tolerance leaves room for the length of a frame. The next 0.6 seconds carry the playhead
  // past the end at 1000 ms, where it stops and hides instead of starting over.
  EXPECT_NEAR(timeline->Playhead()->GetTransform().As<RectTransform>()->AnchorMin().x, 0.5f, 0.03f);
  app.StepSeconds(0.6);
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_FALSE(timeline->Playhead()->IsActiveSelf());
}

TEST_F(UITimelineTest, ALabelRowReportsItsLineAndAClickThatChangesTheDataEndsThePunch) {
  std::vector<std::string> heard;
  timeline->SetTotalDuration(1000);
  timeline->AddMarker("boom", 500, 1, 0, 0, 1);
  // An empty optional means that the pointer has left the row; it is recorded as "-".
  timeline->SetMarkerHoverCallback([&](std::optional<std::string> label) { heard.push_back(label.value_or("-")); });
  timeline->SetMarkerClickCallback([&](std::string label) {
    heard.push_back("click " + label);
    // The data is replaced while the click on the old row is still being handled, so the rebuild
    // removes the very row that is reacting.
    timeline->Clear();
    timeline->AddMarker("again", 500, 1, 0, 0, 1);
  });
  app.Step();
  const auto rows = Named("marker_row");
  // Row 0 is the time, "500ms", and row 1 the label.
  const Vector2 boom = rows.at(1)->GetComponent<Image>()->ScreenRect().Center();
  Testing::Tap(app, boom);
  Testing::MoveTo(app, {5, 5});
  app.Step(20);
  // Only the first two reports and the last are pinned down, since the rebuild under the pointer
  // may add others in between.
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[0], "boom");
  EXPECT_EQ(heard[1], "click boom");
  EXPECT_EQ(heard.back(), "-");
  // Away from both edges, a block is centred on its marker: pivot 0.5 and no offset.
  EXPECT_EQ(Rows().at(1), "again@0.5:0.5:0");
}

}  // namespace
}  // namespace Engine
