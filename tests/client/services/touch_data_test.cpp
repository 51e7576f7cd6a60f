/*
 * Tests the data side of touch handling without creating a touch component: the records passed to
 * event handlers, an object pool, the table of touch slots, and the provider that reads the
 * device. Touches flow from a provider into the table each time UpdateTouchData is called, and the
 * tests change the provider's touches between calls to see what the slots keep. Events are fired
 * directly through TouchManager, with addresses and free counts showing when a pooled object is
 * reused.
 */
#include <gmock/gmock.h>

#include "client/services/touch/touch_manager.h"
#include "runtime/os/device.h"
#include "tests/support/gestures.h"

namespace Engine {
namespace {

using Runtime::TouchPhase;
using Runtime::Value;
using Runtime::Vector2;
using Runtime::Vector3;

TEST(TouchEventTest, HandlersShareOnePooledRecordPerEventAndTheFirerHearsTheirRouting) {
  TouchEvent event;
  const TouchPoint point(TouchPhase::Moved, Vector2(3, 4));
  auto& pool = TouchManager::Pool();
  const size_t free = pool.FreeCount();
  // With no handlers the result is false, and the pool ends with as many free records as before.
  EXPECT_FALSE(TouchManager::TryFireEvent(event, Value(), point));
  EXPECT_EQ(pool.FreeCount(), free);

  std::vector<TouchEventArgs*> seen;
  event.Add([&](const Value& sender, TouchEventArgs& arguments) {
    EXPECT_EQ(sender.AsInteger(), 7);
    EXPECT_EQ(arguments.TouchPoint, point);
    EXPECT_EQ(arguments.TouchPoint2, TouchPoint::NullValue());
    EXPECT_FALSE(std::exchange(arguments.ShouldRoute, true));
    seen.push_back(&arguments);
    // A handler that fires in turn gets a record of its own.
    TouchEvent inner;
    inner.Add([&](const Value&, TouchEventArgs& nested) { seen.push_back(&nested); });
    TouchManager::TryFireEvent(inner, Value(), point, point);
  });
  // This handler runs second and sees the true written by the first, because both get the same
  // record. The value left after the last handler is what TryFireEvent returns.
  event.Add([&](const Value&, TouchEventArgs& arguments) { EXPECT_TRUE(arguments.ShouldRoute); });
  EXPECT_TRUE(TouchManager::TryFireEvent(event, Value(7), point));
  EXPECT_TRUE(TouchManager::TryFireEvent(event, Value(7), point));
  // Each of the two calls adds an outer and then a nested record, giving four. Entries 0 and 2 are
  // the outer ones: the same object comes back, with ShouldRoute false again.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(seen[0], seen[2]);

  // An error in one handler is reported, and the rest still run.
  Testing::TestApp app;
  event.Add([](const Value&, TouchEventArgs&) { throw Runtime::Error("handler failed"); });
  // The first handler still sets ShouldRoute to true, so a false result proves that this one ran
  // after the throw.
  event.Add([&](const Value&, TouchEventArgs& arguments) { arguments.ShouldRoute = false; });
  EXPECT_FALSE(TouchManager::TryFireEvent(event, Value(7), point));
  EXPECT_EQ(app.TakeErrors().size(), 1u);
}

TEST(TouchPoolTest, AnEmptyPoolMakesObjectsAndAFullOneResetsThem) {
  struct Counted {
    int made = 0;
    int reset = 0;
  };
  // The second argument is the reset callback and the third runs on a newly made object.
  TouchPool<Counted> pool(2, [](Counted& c) { ++c.reset; }, [](Counted& c) { ++c.made; });
  auto first = pool.Acquire();
  auto* address = first.get();
  EXPECT_EQ(first->made, 1);
  pool.Release(std::move(first));
  const auto again = pool.Acquire();
  EXPECT_EQ(again.get(), address);
  EXPECT_EQ(again->reset, 1);
  pool.Release(again);
  pool.Clear();
  // The temporary handle is dropped without Release, and the free count stays at zero: objects
  // return to the pool only when handed back.
  EXPECT_NE(pool.Acquire().get(), nullptr);
  EXPECT_EQ(pool.FreeCount(), 0u);
}

// Fingers as a test lays them down.
class FakeTouches final : public ITouchProvider {
 public:
  int GetTouchCount() override { return static_cast<int>(touches.size()); }
  TouchPhase GetTouchPhase(int index) override { return touches.at(index).Phase; }
  Vector2 GetTouchPosition(int index) override { return touches.at(index).Position2D(); }
  int GetTouchFingerId(int index) override { return touches.at(index).FingerId; }
  bool IsMobilePlatform() const override { return true; }
  float GetMouseWheelDelta() override { return 0; }

  // Replaced between updates to play the next frame. The getters use at(), so asking for an index
  // past the end throws.
  std::vector<TouchPoint> touches;
};

TEST(TouchDataProviderTest, TwoSlotsFollowTheFirstTouchesAndKeepWhereTheyEnded) {
  const auto fingers = std::make_shared<FakeTouches>();
  TouchDataProvider table(fingers, 2);
  fingers->touches = {{TouchPhase::Began, Vector3(1, 2, 0), 0},
                      {TouchPhase::Moved, Vector3(3, 4, 0), 1},
                      {TouchPhase::Began, Vector3(5, 6, 0), 2}};
  table.UpdateTouchData();
  // The count covers all three fingers although there are two slots; the third finger has no point
  // of its own.
  EXPECT_EQ(table.TouchCount(), 3);
  EXPECT_EQ(table.Point1(), fingers->touches[0]);
  EXPECT_EQ(table.Point2(), fingers->touches[1]);
  EXPECT_EQ(table.GetTouchPoint(2), TouchPoint::NullValue());
  EXPECT_EQ(table.GetTouchPoint(-1), TouchPoint::NullValue());

  fingers->touches = {{TouchPhase::Ended, Vector3(7, 8, 0), 0}};
  table.UpdateTouchData();
  // The slot keeps its finger id while the touch is reported as ended; it turns to -1 after the
  // cleanup and the next update.
  EXPECT_EQ(table.Point1().FingerId, 0);
  table.CleanupEndedTouches();
  fingers->touches.clear();
  table.UpdateTouchData();
  EXPECT_EQ(table.Point1(), TouchPoint(TouchPhase::Ended, Vector3(7, 8, 0), -1));
  // Finger 1 vanished without an Ended report, yet its slot ends at its last known place, (3, 4).
  EXPECT_EQ(table.Point2(), TouchPoint(TouchPhase::Ended, Vector3(3, 4, 0), -1));
}

TEST(DefaultTouchProviderTest, AwayFromAPhoneEveryTouchIsWhereThePointerIs) {
  Testing::TestApp app;
  DefaultTouchProvider provider;
  Testing::Press(app, {10, 20});
  Testing::Press(app, {30, 40}, 1);
  EXPECT_EQ(provider.GetTouchCount(), 2);
  EXPECT_EQ(provider.GetTouchPosition(1), Vector2(30, 40));
  EXPECT_EQ(provider.GetTouchFingerId(1), 1);
  // An index with no touch behind it reads as Canceled.
  EXPECT_EQ(provider.GetTouchPhase(5), TouchPhase::Canceled);
  Runtime::Device::Machine().mobile = false;
  Testing::Perform(app, {Runtime::MouseMoveEvent{{70, 80}}});
  EXPECT_EQ(provider.GetTouchPosition(0), Vector2(70, 80));
  EXPECT_EQ(provider.GetTouchPosition(1), Vector2(70, 80));
}

}  // namespace
}  // namespace Engine
