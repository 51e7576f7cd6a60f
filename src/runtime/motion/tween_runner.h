#pragma once

#include <utility>

#include "runtime/motion/tweens.h"
#include "runtime/scene/task.h"

namespace Runtime {

// One property's tween at a time, to be awaited: starting one stops the one before, and the task of each completes
// when its tween completes, is completed or is killed. Linear, in scaled or unscaled time.
//
//   co_await m_FadeTweener.Run(image->GetColor().a, 0, 0.5f, {image, [image](float a) { ... }});
template <class T>
class TweenRunner {
 public:
  TweenRunner() = default;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;
  ~TweenRunner() { Stop(); }

  // `apply` receives each value; the tween dies with its owner, and with `target` when one is given.
  Task<> Run(T from, T to, float seconds, Callback<void(T)> apply, bool unscaledTime = false,
             Handle<Object> target = nullptr) {
    Stop();
    const Task<>::Source done;
    const Action finish = [done] { done.Complete(); };
    m_Tween = Tweens::Between<T>(from, to, seconds, std::move(apply));
    m_Tween->SetEase(Ease::Linear)->SetUnscaledTime(unscaledTime)->OnComplete(finish)->OnKill(finish);
    if (target) m_Tween->SetTarget(target);
    return done.GetTask();
  }
  void Stop() {
    if (const auto tween = std::exchange(m_Tween, nullptr)) tween->Kill();
  }
  // Jumps to the end value.
  void Complete() {
    if (m_Tween) m_Tween->Complete();
  }
  bool IsRunning() const { return m_Tween && m_Tween->IsActive(); }

 private:
  TweenerPtr m_Tween;
};

}  // namespace Runtime
