#pragma once

#include <vector>

#include "runtime/scene/behaviour.h"
#include "runtime/scene/routine.h"

namespace GamePlay {
class UITapTip;
}

namespace Engine {

class UIChapterCtl;
class UIGuideMask;
class UISlider;
class UIWebView;

// Gives the second page of the widgets showcase something to show: chapters in its list, a slider climbing through
// levels, a guide mask with its holes over two entries and a tip beside the first, and the game's notice from the web
// host of the "production" servers in its web view. For the scene "Widgets" and
// the tests that look at its widgets together.
class WidgetsShowcase final : public Runtime::Behaviour {
 public:
  static constexpr int kChapters = 5;

 private:
  REFLECTED(WidgetsShowcase);

  void Start() override;
  static Runtime::Routine PointAtTheFirstHole(Runtime::Handle<WidgetsShowcase> showcase);

  Runtime::Handle<UISlider> m_Slider;
  Runtime::Handle<UIChapterCtl> m_Chapters;
  Runtime::Handle<UIGuideMask> m_Mask;
  Runtime::Handle<GamePlay::UITapTip> m_Tip;
  Runtime::Handle<UIWebView> m_Web;
  std::vector<Runtime::Handle<Runtime::Transform>> m_Holes;
};

}  // namespace Engine
