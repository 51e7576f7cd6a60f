/*
 * Tests callbacks that are bound to an owner and the events that call lists of them, above all
 * when things vanish in the middle of a call. A bound callback does not keep its owner alive and
 * turns into a call without effect once the owner is gone. A raise works on the handlers it began
 * with, less those removed on the way.
 */
#include "runtime/core/callback.h"

#include <gmock/gmock.h>

#include "runtime/core/error.h"
#include "runtime/core/event.h"
#include "runtime/core/object.h"

namespace Runtime {
namespace {

using testing::ElementsAre;

struct Counter : Object {
  int Add(int amount) { return total += amount; }
  int Subtract(int amount) { return total -= amount; }
  int total = 0;
};

TEST(CallbackTest, BoundMethodsCompareByOwnerAndMethod) {
  using Step = Callback<int(int)>;
  const auto one = Create<Counter>();
  const auto other = Create<Counter>();
  // A handle and a plain pointer to the same object count as the same owner.
  EXPECT_TRUE(Step(one, &Counter::Add) == Step(one.Get(), &Counter::Add));
  EXPECT_FALSE(Step(one, &Counter::Add) == Step(one, &Counter::Subtract));
  EXPECT_FALSE(Step(one, &Counter::Add) == Step(other, &Counter::Add));
}

TEST(CallbackTest, DoesNothingOnceItsOwnerIsGone) {
  const auto counter = Create<Counter>();
  auto record = std::make_shared<int>(0);
  const Callback<int(int)> ofObject(counter, &Counter::Add);
  const Callback<int(int)> ofRecord(record, [](int amount) { return amount; });
  EXPECT_EQ(ofObject(2) + ofRecord(3), 5);

  DestroyImmediate(counter);
  Object::FinishDestruction();
  // This is the last strong reference; if the callback held one too, it would still return 3
  // below.
  record.reset();
  EXPECT_FALSE(ofObject || ofRecord);
  EXPECT_EQ(ofObject(2) + ofRecord(3), 0);
}

TEST(CallbackTest, MayDropItselfWhileItRuns) {
  Callback<std::string()> callback;
  // The text is too long to be stored inside the string object, so reading it after the callable
  // was destroyed would touch freed memory. The running call must keep its callable alive.
  callback = [&callback, kept = std::string(100, 'x')] {
    callback = nullptr;
    return kept;
  };
  EXPECT_EQ(callback().size(), 100u);
}

TEST(EventTest, ChangesDuringARaiseAreSafe) {
  auto event = std::make_unique<Event<>>();
  std::vector<std::string> calls;
  const Action removed = [&] { calls.push_back("removed"); };
  event->Add([&] {
    // The first handler removes a later one, adds another and destroys the event itself. The
    // removed one is not called, the added one comes too late for this raise, and the last one is
    // still reached.
    calls.push_back("first");
    event->Remove(removed);
    event->Add([&] { calls.push_back("added"); });
    event.reset();
  });
  event->Add(removed);
  event->Add([&] { calls.push_back("last"); });
  event->Raise();
  EXPECT_THAT(calls, ElementsAre("first", "last"));
}

TEST(EventTest, OnlyAGuardedRaiseGoesOnAfterAnError) {
  Event<> event;
  int reached = 0;
  event.Add([] { throw Error("broken"); });
  event.Add([&] { ++reached; });
  // The plain raise stops at the throwing handler, so the count of 1 at the end comes from the
  // guarded one.
  EXPECT_THROW(event.Raise(), Error);
  event.RaiseGuarded();
  EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace Runtime
