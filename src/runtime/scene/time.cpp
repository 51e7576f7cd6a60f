/*
 * Keeps one clock, whose frame times move on when the frame loop calls Advance. That call turns a
 * frame's real length into scaled time and a count of fixed steps, and the getters read the result
 * until the next one. A new scale thus reaches Delta with the next Advance.
 */
#include "runtime/scene/time.h"

#include <algorithm>
#include <chrono>

#include "runtime/reflect/reflect.h"

namespace Runtime::Time {
namespace {

constexpr double kFixedStep = 0.02;
// After a stall the game slows down rather than leaps.
constexpr double kLongestFrame = 1;
constexpr float kLargestScale = 100;

struct Clock {
  float scale = 1;
  double delta = 0;
  double unscaledDelta = 0;
  double now = 0;
  double real = 0;
  double sceneLoad = 0;
  double unstepped = 0;
  int64_t frames = 0;
  std::optional<int64_t> wallAtStart;
} s_Clock;

}  // namespace

float Delta() { return static_cast<float>(s_Clock.delta); }
float UnscaledDelta() { return static_cast<float>(s_Clock.unscaledDelta); }
float FixedDelta() { return kFixedStep; }
double Now() { return s_Clock.now; }
double Real() { return s_Clock.real; }
double SinceSceneLoad() { return s_Clock.now - s_Clock.sceneLoad; }
int64_t FrameCount() { return s_Clock.frames; }
float Scale() { return s_Clock.scale; }

// NaN fails the comparison too, so it stops the game as zero does.
void SetScale(float scale) { s_Clock.scale = scale > 0 ? std::min(scale, kLargestScale) : 0; }

int64_t Wall() {
  using namespace std::chrono;
  if (s_Clock.wallAtStart) return *s_Clock.wallAtStart + std::llround(s_Clock.real * 1000);
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Takes off the real time already run, as Wall adds it back: 100000 set at Real 5 is stored as
// 95000, and two seconds later Wall gives 102000.
void SetWall(int64_t milliseconds) { s_Clock.wallAtStart = milliseconds - std::llround(s_Clock.real * 1000); }

int Advance(double realSeconds) {
  ++s_Clock.frames;
  s_Clock.unscaledDelta = realSeconds;
  // The cap comes before the scale: a 3 s frame at scale 2 gives 2 s, while Real takes all 3.
  s_Clock.delta = std::min(realSeconds, kLongestFrame) * s_Clock.scale;
  s_Clock.real += realSeconds;
  s_Clock.now += s_Clock.delta;

  s_Clock.unstepped += s_Clock.delta;
  // The small addend makes up for a quotient that rounding left just under a whole number. From
  // zero, a delta of 0.05 gives 2 steps and leaves 0.01 for the next frame.
  const int steps = FloorToInt(s_Clock.unstepped / kFixedStep + 1e-6);
  s_Clock.unstepped -= steps * kFixedStep;
  return steps;
}

void MarkSceneLoad() { s_Clock.sceneLoad = s_Clock.now; }

REFLECT_STATICS("Runtime.Time", type) {
  type.StaticProperty("Delta", &Delta);
  type.StaticProperty("UnscaledDelta", &UnscaledDelta);
  type.StaticProperty("FixedDelta", &FixedDelta);
  type.StaticProperty("Now", &Now);
  type.StaticProperty("Real", &Real);
  type.StaticProperty("SinceSceneLoad", &SinceSceneLoad);
  type.StaticProperty("FrameCount", &FrameCount);
  type.StaticProperty("Scale", &Scale, &SetScale);
  type.StaticProperty("Wall", &Wall);
}

}  // namespace Runtime::Time
