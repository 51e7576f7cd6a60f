/*
 * Evaluates curves through keys as cubic Bezier segments. Evaluate finds the two keys around a
 * time by binary search, so the keys must stay sorted, and SetKeys and AddKey see to that.
 * Interpolate then solves the segment's time for the Bezier parameter and uses it on the values.
 */
#include "runtime/motion/curve.h"

#include <algorithm>
#include <compare>

#include "runtime/core/error.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

// A total order, so that a time that is not a number cannot derail a sort.
bool IsEarlier(const Keyframe& a, const Keyframe& b) { return std::strong_order(a.time, b.time) < 0; }

float Bezier(float p0, float p1, float p2, float p3, float t) {
  const auto quadratic = [t](float a, float b, float c) {
    // Blending by std::lerp gives exactly p0 at t = 0 and p3 at t = 1, so segments meet at their
    // keys.
    return std::lerp(std::lerp(a, b, t), std::lerp(b, c, t), t);
  };
  return std::lerp(quadratic(p0, p1, p2), quadratic(p1, p2, p3), t);
}

// The parameter at which a segment with these weights has covered `share` of its time.
float ParameterAt(float share, float outWeight, float inWeight) {
  // Weights of one third space the control points evenly in time, which makes the parameter equal
  // to the share and spares the search.
  if (outWeight == Keyframe().outWeight && inWeight == Keyframe().inWeight) return share;
  float low = 0, high = 1;
  // Halves the range 22 times, down to about 0.00000024. This needs time to rise along the
  // segment, as it does for weights from 0 to 1.
  for (int i = 0; i < 22; ++i) {
    const float middle = (low + high) / 2;
    (Bezier(0, outWeight, 1 - inWeight, 1, middle) < share ? low : high) = middle;
  }
  return low;
}

float Interpolate(const Keyframe& from, const Keyframe& to, float time) {
  // One infinite tangent on either side of the segment is enough to hold the earlier value. It
  // must be caught before the products below.
  if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
  // Not zero, because Evaluate picks a next key that is later than the time and a previous one
  // that is not.
  const float span = to.time - from.time;
  // The inner points lie along the tangents: a slope of 3 with weight one third over a span of 2
  // lifts the second point by 2.
  return Bezier(from.value, from.value + from.outTangent * from.outWeight * span,
                to.value - to.inTangent * to.inWeight * span, to.value,
                ParameterAt((time - from.time) / span, from.outWeight, to.inWeight));
}

}  // namespace

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  // From (1, 0) to (3, 4) the slope is 2. Equal times would divide by zero.
  const float slope = startTime == endTime ? 0 : (endValue - startValue) / (endTime - startTime);
  return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  // The tangents left out are 0, so the curve is level at both keys.
  return Curve({{startTime, startValue}, {endTime, endValue}});
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
  m_Keys = std::move(keys);
  // Keys at equal times are all kept here, whereas AddKey refuses a second one.
  std::ranges::sort(m_Keys, IsEarlier);
}

int Curve::AddKey(Keyframe key) {
  // Compares with ==, so -0 and 0 count as the same time although IsEarlier tells them apart.
  if (std::ranges::count(m_Keys, key.time, &Keyframe::time)) return -1;
  const auto added = m_Keys.insert(std::ranges::upper_bound(m_Keys, key, IsEarlier), key);
  return static_cast<int>(added - m_Keys.begin());
}

void Curve::RemoveKey(int index) {
  if (index < 0 || index >= std::ssize(m_Keys)) throw Error("The curve has no key {}.", index);
  m_Keys.erase(m_Keys.begin() + index);
}

float Curve::Evaluate(float time) const {
  if (m_Keys.empty()) return 0;
  // Finds the first key later than the time, so a time exactly on a key starts that key's segment
  // and gives its value. IsEarlier puts -0 before +0, so without the addition a time of -0 would
  // miss a key at 0.
  const auto next = std::ranges::upper_bound(m_Keys, Keyframe{time + 0.0f}, IsEarlier);  // -0 + 0 is +0
  if (next == m_Keys.begin()) return next->value;
  return next == m_Keys.end() ? m_Keys.back().value : Interpolate(next[-1], *next, time);
}

void Codec<Curve>::Read(Curve& curve, const JsonNode& node, ReadContext& context) {
  std::vector<Keyframe> keys;
  Codec<std::vector<Keyframe>>::Read(keys, node, context);
  // Goes through SetKeys, so a saved list in any order ends up sorted.
  curve.SetKeys(std::move(keys));
}

Value Codec<Curve>::Get(const Curve& curve) { return Codec<std::vector<Keyframe>>::Get(curve.Keys()); }

REFLECT(Keyframe, type) {
  type.SavedAndField("time", "Time", &Keyframe::time);
  type.SavedAndField("value", "Value", &Keyframe::value);
  type.SavedAndField("inTangent", "InTangent", &Keyframe::inTangent);
  type.SavedAndField("outTangent", "OutTangent", &Keyframe::outTangent);
  type.SavedAndField("inWeight", "InWeight", &Keyframe::inWeight);
  type.SavedAndField("outWeight", "OutWeight", &Keyframe::outWeight);
  // The weights are not parameters and stay at one third.
  type.Factory([](float time, float value, float in, float out) { return Keyframe{time, value, in, out}; },
               Defaults(0.0f, 0.0f));
}

REFLECT(Curve, type) {
  type.Constructor<>();
  type.Constructor<std::vector<Keyframe>>();
  type.Static("Constant", &Curve::Constant);
  type.Static("Linear", &Curve::Linear);
  type.Static("EaseInOut", &Curve::EaseInOut);
  type.Property("Keys", &Curve::Keys, &Curve::SetKeys);
  type.Method("AddKey", &Curve::AddKey);
  type.Method("AddKey", [](Curve& curve, float time, float value) { return curve.AddKey({time, value}); });
  type.Method("RemoveKey", &Curve::RemoveKey);
  type.Method("Evaluate", &Curve::Evaluate);
}

}  // namespace Runtime
