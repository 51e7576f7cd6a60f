#pragma once

#include <vector>

#include "runtime/reflect/shape.h"

namespace Runtime {

// A point of a curve. Tangents are slopes, and an infinite one holds the value until the next key. A weight is how far
// toward the neighbouring key the tangent pulls.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  float inWeight = 1.0f / 3;
  float outWeight = 1.0f / 3;

  bool operator==(const Keyframe&) const = default;
};

// A smooth function of time through keys, level before the first and after the last. A plain value.
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

  static Curve Constant(float value) { return Linear(0, value, 1, value); }
  static Curve Linear(float startTime, float startValue, float endTime, float endValue);
  static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

  // In order of time.
  const std::vector<Keyframe>& Keys() const { return m_Keys; }
  void SetKeys(std::vector<Keyframe> keys);
  // Answers its index, or -1 when there is a key at that time already.
  int AddKey(Keyframe key);
  void RemoveKey(int index);

  // 0 without keys.
  float Evaluate(float time) const;

  bool operator==(const Curve&) const = default;

 private:
  std::vector<Keyframe> m_Keys;
};

// A curve is saved as the list of its keys.
template <>
struct Codec<Curve> {
  static void Read(Curve& curve, const JsonNode& node, ReadContext& context);
  static void Copy(Curve& to, const Curve& from, const Remap&) { to = from; }
  static Value Get(const Curve& curve);
};

}  // namespace Runtime
