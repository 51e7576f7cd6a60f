/*
 * Checks the slider widget through the channels a game would use: taps on its buttons, calls from
 * Lua, and the callbacks it makes in return. The fixture spawns one slider with its parts and lets
 * a script collect every value told and every animation report. The tests drive it, then compare
 * those records with the count, the fill and the handle on the screen. Each test starts from a
 * fresh slider with a range up to 10 and a step of 3.
 */
#include "runtime/toolkit/controls/slider.h"

#include "client/ui/framework/widgets/ui_slider.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/client/ui/widgets/widget_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

// A format string, so the braces of the JSON are doubled; the two single pairs take the name and
// the horizontal position.
constexpr char kButton[] = R"({{"name": "{}", "rect": {{"m_SizeDelta": [80, 80], "m_AnchoredPosition": [{}, 0]}},
    "components": [{{"type": "Image"}}, {{"type": "Button"}}, {{"type": "UIButton", "m_ClickSoundName": ""}}]}})";

// A slider of 400 units across the middle of the screen, with a minus button to its left, a plus button to its right,
// a filled image and a count. The script records what it is told.
class SliderTest : public Testing::WidgetTest {
 protected:
  // The buttons are formatted first and passed in as arguments, whose braces are not read again.
  // The refs tie the widget to its children by name, so the names have to match.
  SliderTest() {
    slider = Spawn<UISlider>(fmt::format(R"({{"name": "slider", "rect": {{"m_SizeDelta": [400, 40]}},
        "components": [{{"type": "Slider", "m_MaxValue": 10, "m_HandleRect": {{"ref": "Handle"}}}},
                       {{"type": "UISlider", "m_Progress": {{"ref": "Fill"}}, "m_TxtCount": {{"ref": "Count"}},
                         "m_AddButton": {{"ref": "Plus"}}, "m_DecButton": {{"ref": "Minus"}}, "m_Step": 3}}],
        "children": [{{"name": "Fill", "rect": {{}}, "components": [{{"type": "Image", "m_Type": "Filled"}}]}},
                     {{"name": "Handle", "rect": {{"m_SizeDelta": [20, 40]}}, "components": [{{"type": "Image"}}]}},
                     {{"name": "Count", "rect": {{"m_SizeDelta": [200, 40]}},
                       "components": [{{"type": "TextMesh"}}, {{"type": "UIText"}}]}},
                     {}, {}]}})",
                                         fmt::format(kButton, "Minus", -260), fmt::format(kButton, "Plus", 260)));
    app.Lua().Globals().Set("slider", slider);
    app.Lua().DoString(R"(told = {} slider.OnValueChanged = function(value) told[#told + 1] = value end
                          reports = {} report = function(value, level, finished)
                            reports[#reports + 1] = string.format("%d/%d/%s", value, level, tostring(finished)) end)");
  }
  std::string Told() { return Lua("return table.concat(told, ',')"); }
  // Before the first report this gives an empty string, which lets the animation loop search it
  // from the first frame.
  std::string LastReport() { return Lua("return reports[#reports] or ''"); }
  // Takes the first result of the chunk, which is why chunks run only for their effect still
  // return ''.
  std::string Lua(std::string_view chunk) { return app.Lua().DoString(chunk)[0].ToString(); }
  std::string Count() const {
    return slider->GetTransform()->Find("Count")->GetGameObject()->GetComponent<UIText>()->GetText();
  }
  float Fill() const {
    return slider->GetTransform()->Find("Fill")->GetGameObject()->GetComponent<Image>()->FillAmount();
  }
  bool HandleShown() const { return slider->GetTransform()->Find("Handle")->GetGameObject()->IsActiveSelf(); }

  // The slider's centre is at x = 375 and the buttons stand 260 to each side: 375 + 260 = 635 and
  // 375 - 260 = 115.
  static constexpr Vector2 kPlus{635, 748};
  static constexpr Vector2 kMinus{115, 748};
  Handle<UISlider> slider;
};

TEST_F(SliderTest, ButtonsStepWithinTheRange) {
  Lua("slider:SetValue(9) return ''");
  Testing::Tap(app, kPlus);
  Testing::Tap(app, kPlus);
  EXPECT_EQ(Count(), "10");
  EXPECT_FLOAT_EQ(Fill(), 1);
  Lua("slider:SetValue(2) return ''");
  Testing::Tap(app, kMinus);
  Testing::Tap(app, kMinus);
  EXPECT_EQ(Count(), "0");
  // Six actions, four values told. From 9 a step of 3 would give 12 and is held at 10, and from 2
  // it would give -1 and is held at 0; the second tap on each side changes nothing and stays
  // silent.
  EXPECT_EQ(Told(), "9,10,2,0");
  EXPECT_EQ(slider->m_Slider->GetValue(), 0);
}

TEST_F(SliderTest, TheSameValueRefreshesWithoutTellingAndAFixedRangeIsFull) {
  Lua("slider:SetValue(4) return ''");
  // Spoils the shown text, so that a 4 found there afterwards proves that the second call wrote it
  // anew.
  slider->m_TxtCount->SetText("x");
  Lua("slider:SetValue(4) return ''");
  EXPECT_EQ(Told(), "4");
  EXPECT_EQ(Count(), "4");
  EXPECT_FLOAT_EQ(Fill(), 0.4f);

  struct Case {
    int min, max;
    float fill;
    bool handle;
  } cases[] = {{5, 5, 1, false}, {0, 0, 0, true}};
  for (const auto& c : cases) {
    slider->SetRange(c.min, c.max);
    slider->SetValue(c.min);
    EXPECT_FLOAT_EQ(Fill(), c.fill) << c.min;
    EXPECT_EQ(HandleShown(), c.handle) << c.min;
  }
}

TEST_F(SliderTest, AnimationFillsLevelAfterLevelAndEndsOnTheTarget) {
  Lua("slider:SetRange(0, 100) slider:SetValue(80) told = {} return ''");
  // Two level-ups from 80 of 100: to the end of 100, through all of 120, then to 30 of 150.
  Lua("slider:DoSliderUpAnimation(2, 30, {100, 120, 150}, 1, report) return ''");
  std::vector<std::string> maxima;
  std::vector<int> levels;
  // The limit of 70 frames makes an animation that never finishes fail the checks below instead of
  // hanging the test.
  for (int frame = 0; frame < 70 && LastReport().find("true") == std::string::npos; ++frame) {
    const auto count = Count();
    const auto max = count.substr(count.find('/') + 1);
    // Only changes are kept, so the many frames of one level leave a single entry.
    if (maxima.empty() || maxima.back() != max) maxima.push_back(max);
    if (levels.empty() || levels.back() != slider->m_addLv) levels.push_back(slider->m_addLv);
    app.Step();
  }
  EXPECT_THAT(maxima, ElementsAre("100", "120", "150"));
  EXPECT_THAT(levels, ElementsAre(0, 1, 2));
  // The last level is reached at its target, whatever the last frame showed.
  EXPECT_EQ(LastReport(), "30/2/true");
  EXPECT_EQ(slider->m_Slider->MaxValue(), 150);
  EXPECT_EQ(slider->m_Slider->GetValue(), 30);
  EXPECT_EQ(Lua("return reports[1]"), "80/0/false");
}

TEST_F(SliderTest, StoppingEndsAtTheTargetAndOtherShapesOfAnimation) {
  Lua("slider:SetRange(0, 100) slider:SetValue(80) return ''");
  Lua("slider:DoSliderUpAnimation(2, 30, {100, 120, 150}, 1, report) return ''");
  app.StepSeconds(0.4);
  // Stopped at 0.4 of 1 second. The number of reports is kept in n, to show after another half
  // second that none followed.
  Lua("slider:StopAnimation() n = #reports return ''");
  EXPECT_EQ(LastReport(), "30/2/true");
  app.StepSeconds(0.5);
  EXPECT_EQ(Lua("return tostring(#reports == n)"), "true");

  // Within one level, towards a lower value.
  Lua("slider:DoSliderUpAnimation(0, 50, nil, 0.5, report) return ''");
  // The run starts from the 30 where the stop left it, and the last capacity, 150, still holds
  // because nil brings no new ones.
  EXPECT_EQ(Count(), "30/150");
  app.StepSeconds(0.6);
  EXPECT_EQ(LastReport(), "50/0/true");

  // Level-ups without their capacities, and no time at all, both report the end at once.
  Lua("slider:DoSliderUpAnimation(1, 7, {}, 1, report) return ''");
  // No frame is stepped in between, so the report must have come from within the call.
  EXPECT_EQ(LastReport(), "7/1/true");
  EXPECT_THAT(app.Messages().back(), testing::HasSubstr("maxValue list is empty while upLv > 0"));
  Lua("slider:DoSliderUpAnimation(0, 9, nil, 0, report) return ''");
  EXPECT_EQ(LastReport(), "9/0/true");
}

TEST_F(SliderTest, WithoutASliderItSaysSoAndDoesNothing) {
  const auto bare = Spawn<UISlider>(R"({"name": "bare", "rect": {}, "components": [{"type": "UISlider"}]})");
  // Spawning alone logs the error, and taking it here clears it. The calls after it pass by simply
  // returning.
  EXPECT_THAT(app.TakeErrors(), ElementsAre(testing::HasSubstr("'bare")));
  bare->SetValue(3);
  bare->StopAnimation();
}

}  // namespace
}  // namespace Engine
