#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/core/maths/vector.h"
#include "runtime/input/input.h"
#include "runtime/reflect/value.h"

namespace Engine {

// One touch as the touch module sees it: a plain value, always copied.
struct TouchPoint {
  TouchPoint() = default;
  TouchPoint(Runtime::TouchPhase phase, Runtime::Vector2 position)
      : Phase(phase), Position(position.x, position.y, 0) {}
  TouchPoint(Runtime::TouchPhase phase, Runtime::Vector3 position, int fingerId)
      : Phase(phase), Position(position), FingerId(fingerId) {}

  // What stands where no point is meant: the second point of a one-point event, or a slot that is not there.
  static TouchPoint NullValue() { return {}; }

  bool IsOver() const { return Phase == Runtime::TouchPhase::Ended || Phase == Runtime::TouchPhase::Canceled; }
  Runtime::Vector2 Position2D() const { return {Position.x, Position.y}; }
  // For diagnostics.
  std::string ToString() const;

  bool operator==(const TouchPoint&) const = default;

  Runtime::TouchPhase Phase = Runtime::TouchPhase::Began;
  Runtime::Vector3 Position;
  int FingerId = -1;
};

// What every touch handler is given. Handlers may set ShouldRoute to pass the touch on instead of consuming it; what
// that means is up to whoever fired the event. The arguments are pooled: a handler must not keep them.
class TouchEventArgs final : public std::enable_shared_from_this<TouchEventArgs> {
 public:
  TouchEventArgs() = default;
  explicit TouchEventArgs(Engine::TouchPoint point) : TouchPoint(point) {}
  TouchEventArgs(Engine::TouchPoint point1, Engine::TouchPoint point2) : TouchPoint(point1), TouchPoint2(point2) {}

  Engine::TouchPoint TouchPoint;
  Engine::TouchPoint TouchPoint2;
  bool ShouldRoute = false;
};

// A touch event: its handlers hear the sender (the touchable that fires it) and the arguments.
using TouchEvent = Runtime::Event<const Runtime::Value&, TouchEventArgs&>;
using TouchCallback = Runtime::Callback<void(TouchEventArgs&)>;

// Free objects, last in first out, without an upper bound. Each one taken out must be given back exactly once.
template <class T>
class TouchPool {
 public:
  using Action = void (*)(T&);

  explicit TouchPool(int initialBufferSize, Action resetAction = nullptr, Action initAction = nullptr)
      : m_OnReset(resetAction), m_OnInit(initAction) {
    m_Stack.reserve(static_cast<size_t>(std::max(initialBufferSize, 0)));
  }

  std::shared_ptr<T> Acquire() {
    if (m_Stack.empty()) {
      auto made = std::make_shared<T>();
      if (m_OnInit) m_OnInit(*made);
      return made;
    }
    auto taken = std::move(m_Stack.back());
    m_Stack.pop_back();
    if (m_OnReset) m_OnReset(*taken);
    return taken;
  }
  void Release(std::shared_ptr<T> object) {
    if (object) m_Stack.push_back(std::move(object));
  }
  void Clear() { m_Stack.clear(); }
  size_t FreeCount() const { return m_Stack.size(); }

 private:
  std::vector<std::shared_ptr<T>> m_Stack;
  Action m_OnReset;
  Action m_OnInit;
};

}  // namespace Engine
