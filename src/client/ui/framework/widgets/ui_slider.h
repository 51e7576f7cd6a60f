#pragma once

#include <vector>

#include "runtime/core/callback.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/routine.h"

namespace Runtime {
class Image;
class Slider;
}  // namespace Runtime

namespace Engine {

class UIButton;
class UIText;

// A whole-number slider of forms, over the toolkit slider beside it: plus and minus buttons, a count, a fill that
// follows it, a callback for scripts, and a progress animation that fills the bar level after level.
class UISlider final : public Runtime::Behaviour {
 public:
  using ProgressCallback = Runtime::Callback<void(int value, int level, bool finished)>;

  void SetRange(int min, int max);
  // Tells scripts before it takes the value.
  void SetValue(int val);
  void SetValueWithoutNotify(float val);
  void SetInteractable(bool interactable);
  // The count then reads "value/max".
  void SetSliderValue(int nowValue, int maxValue);
  // From the slider's value through `upLv` level-ups to `nowValue` within the last level. `maxValue` holds the
  // capacity of each level, the current first and the last last.
  void DoSliderUpAnimation(int upLv, int nowValue, std::vector<int> maxValue, float duration,
                           ProgressCallback playCallBack);
  // Ends a running animation at once in its final state.
  void StopAnimation();

  Runtime::Handle<Runtime::Slider> m_Slider;
  Runtime::Handle<Runtime::Image> m_Progress;
  Runtime::Handle<UIText> m_TxtCount;
  Runtime::Handle<UIButton> m_AddButton;
  Runtime::Handle<UIButton> m_DecButton;
  Runtime::Callback<void(int)> OnValueChanged;
  int m_Step = 1;
  int m_addLv = 0;
  int m_MaxLv = 0;

 private:
  REFLECTED(UISlider);

  // Which level a value counted across all of them falls in, and the value within that level.
  struct Segment {
    int index;
    int value;
    int capacity;
  };

  void Awake() override;
  void OnDestroy() override;

  bool TakeSlider();
  void OnSliderChanged(float value);
  void StepUp(int amount);
  void StepDown(int amount);
  void ShowFill();
  Segment SegmentOf(int cumulative) const;
  void ShowProgress(int cumulative);
  void Finish();
  static Runtime::Routine Progress(Runtime::Handle<UISlider> slider, float duration);

  int m_MinValue = 0;
  int m_MaxValue = 0;
  std::vector<int> m_MaxValueList;
  int m_goValue = 0;
  int m_Count = 0;
  ProgressCallback m_callBack;
  // The value to end on within the last level; kept apart from the count, which each animated frame moves.
  int m_EndValue = 0;
  bool m_Animating = false;
};

}  // namespace Engine
