/*
 * Builds tweens that move, scale, turn and resize transforms, and sends them along paths. Most
 * pair a getter and a setter in Tweens::Property, or in TweenAxisOf when a single axis changes. A
 * path is a tween of one number, the share of the way from 0 to 1: Follow builds a Route when the
 * tween begins, and each step asks it for a position and a heading. The registrations at the end
 * give scripts these functions, with the axis fixed in the method's name.
 */
#include "runtime/motion/shortcuts/transform_tweens.h"

#include "runtime/motion/shortcuts/parts.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"

namespace Runtime {
namespace {

// A line through points, walked at an even pace.
class Route {
 public:
  Route() = default;
  // Needs at least one point. A linear route has stops at the points alone, while a smooth one
  // gets 15 more on the curve between each two, so that distance can be measured along short
  // straight pieces.
  Route(const std::vector<Vector3>& points, PathType type) {
    const int steps = type == PathType::Smooth ? kSmoothSteps : 1;
    const size_t last = points.size() - 1;
    m_Stops.push_back({points.front(), 0});
    for (size_t i = 0; i < last; ++i) {
      // The slope at a point is half the way between its neighbours, and at either end the point
      // stands in for the missing one. For x at 0, 4 and 10 the curve leaves 0 with 2 and arrives
      // at 4 with 5. The next piece leaves 4 with the same 5, so there is no kink.
      const Vector3 leaving = (points[i + 1] - points[i > 0 ? i - 1 : 0]) / 2;
      const Vector3 arriving = (points[std::min(i + 2, last)] - points[i]) / 2;
      for (int step = 1; step < steps; ++step) {
        Add(Hermite(points[i], leaving, points[i + 1], arriving, static_cast<float>(step) / kSmoothSteps));
      }
      // The point itself is added rather than computed, so the route passes through it exactly.
      Add(points[i + 1]);
    }
  }

  // The position and the heading. Beyond 0 and 1 it goes straight on.
  std::pair<Vector3, Vector3> At(float share) const {
    // A single stop is left when there are no further points or they all coincide. The zero
    // heading tells the caller that there is no direction.
    if (m_Stops.size() < 2) return {m_Stops.front().point, {}};
    const float distance = share * m_Stops.back().distance;
    // The search leaves out the first and last stops, so there is a stop before the result and the
    // end pieces serve for distances beyond them. With stops at 0, 3 and 10, a share of 0.5 is
    // distance 5: it finds the stop at 10 and goes back 5. A share of 1.2 is 12 and goes 2 past
    // the last stop.
    const auto to = std::ranges::lower_bound(m_Stops.begin() + 1, m_Stops.end() - 1, distance, {}, &Stop::distance);
    const Vector3 heading = (to->point - to[-1].point).Normalized();
    return {to->point - heading * (to->distance - distance), heading};
  }

 private:
  static constexpr int kSmoothSteps = 16;

  // The distance is measured along the route from its first point and grows strictly from stop to
  // stop, which the search in At relies on.
  struct Stop {
    Vector3 point;
    float distance;
  };

  // A cubic curve that is at from for t 0 and at to for t 1, with the given slopes there. From 0
  // to 4 with slopes 2 and 5, t 0.5 gives 2 + (1 - 2.5) * 0.25 = 1.625.
  static Vector3 Hermite(Vector3 from, Vector3 leaving, Vector3 to, Vector3 arriving, float t) {
    return from + (to - from) * (t * t * (3 - 2 * t)) + (leaving * (1 - t) - arriving * t) * (t * (1 - t));
  }

  void Add(Vector3 point) {
    const float step = Vector3::Distance(m_Stops.back().point, point);
    // A repeated point is dropped, since a piece without length would have no heading.
    if (step > 0) m_Stops.push_back({point, m_Stops.back().distance + step});
  }

  std::vector<Stop> m_Stops;
};

// KeepRotation must not come here, as it would be treated as a turn in the plane; Follow checks
// for it first.
Quaternion Facing(Vector3 heading, PathMode mode) {
  if (mode == PathMode::FaceForward) return Quaternion::LookRotation(heading);
  // A heading of (0, 2, 0) gives 90 degrees, which turns the x axis to point up. The z part of the
  // heading is ignored.
  return Quaternion::Euler(0, 0, std::atan2(heading.y, heading.x) * Maths::Rad2Deg);
}

// The getter and setters are template arguments, so one body serves world and local space. All
// three must belong to the same space, or the heading would not fit the rotation that is set.
template <auto getPosition, auto setPosition, auto setRotation>
TweenPtr Follow(Transform& transform, std::vector<Vector3> points, float duration, PathType type, PathMode mode) {
  // Shared, because begin fills the route and show reads it from another lambda. Until begin has
  // run it has no stops, and At must not be called.
  const auto route = std::make_shared<Route>();
  // A tween reads its value once, when its delay is over: that is where the route starts.
  const auto begin = [=](Transform& self) {
    // The current position comes first, so the object does not jump to the first given point.
    std::vector<Vector3> all{(self.*getPosition)()};
    all.insert(all.end(), points.begin(), points.end());
    *route = Route(all, type);
    return 0.0f;
  };
  const auto show = [=](Transform& self, float share) {
    // An ease that overshoots gives shares outside 0 to 1, for which the route goes straight on.
    const auto [position, heading] = route->At(share);
    (self.*setPosition)(position);
    // Without a heading, as on a route with one stop, the object keeps its rotation.
    if (mode != PathMode::KeepRotation && heading != Vector3()) (self.*setRotation)(Facing(heading, mode));
  };
  return Tweens::Property(transform, begin, show, 1, duration);
}

// Makes a separate function for each axis, so that a script method can take just the end value and
// the duration.
template <auto shortcut, int axis, class Owner = Transform>
TweenerPtr OnAxis(Owner& transform, float to, float duration) {
  return shortcut(transform, axis, to, duration);
}

}  // namespace

TweenerPtr TweenMove(Transform& transform, Vector3 to, float duration) {
  return Tweens::Property(transform, &Transform::Position, &Transform::SetPosition, to, duration);
}

TweenerPtr TweenMoveAxis(Transform& transform, int axis, float to, float duration) {
  // A step writes back the whole vector with one axis replaced, so tweens of x and y can run on
  // the same transform together.
  return TweenAxisOf(transform, &Transform::Position, &Transform::SetPosition, axis, to, duration);
}

TweenerPtr TweenLocalMove(Transform& transform, Vector3 to, float duration) {
  return Tweens::Property(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, to, duration);
}

TweenerPtr TweenLocalMoveAxis(Transform& transform, int axis, float to, float duration) {
  return TweenAxisOf(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, axis, to, duration);
}

TweenerPtr TweenScale(Transform& transform, Vector3 to, float duration) {
  return Tweens::Property(transform, &Transform::LocalScale, &Transform::SetLocalScale, to, duration);
}

TweenerPtr TweenScaleAxis(Transform& transform, int axis, float to, float duration) {
  return TweenAxisOf(transform, &Transform::LocalScale, &Transform::SetLocalScale, axis, to, duration);
}

TweenerPtr TweenRotate(Transform& transform, Vector3 degrees, float duration) {
  // From 350 to 10 degrees it turns 20 onwards through 360 instead of 340 back.
  return Tweens::Property(transform, &Transform::EulerAngles, &Transform::SetEulerAngles, degrees, duration)
      ->SetShortestTurn();
}

TweenerPtr TweenLocalRotate(Transform& transform, Vector3 degrees, float duration) {
  return Tweens::Property(transform, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, degrees, duration)
      ->SetShortestTurn();
}

TweenerPtr TweenAnchoredPosition(RectTransform& transform, Vector2 to, float duration) {
  return Tweens::Property(transform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, to,
                          duration);
}

TweenerPtr TweenAnchoredAxis(RectTransform& transform, int axis, float to, float duration) {
  return TweenAxisOf(transform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, axis, to,
                     duration);
}

TweenerPtr TweenSizeDelta(RectTransform& transform, Vector2 to, float duration) {
  return Tweens::Property(transform, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, to, duration);
}

TweenPtr TweenPath(Transform& transform, std::vector<Vector3> points, float duration, PathType type, PathMode mode) {
  return Follow<&Transform::Position, &Transform::SetPosition, &Transform::SetRotation>(transform, std::move(points),
                                                                                        duration, type, mode);
}

TweenPtr TweenLocalPath(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                        PathMode mode) {
  // Points and rotation are both relative to the parent here, so the path moves along when the
  // parent does.
  return Follow<&Transform::LocalPosition, &Transform::SetLocalPosition, &Transform::SetLocalRotation>(
      transform, std::move(points), duration, type, mode);
}

REFLECT_ENUM(PathType, Linear, Smooth)
REFLECT_ENUM(PathMode, KeepRotation, FaceForward, TurnInPlane)

REFLECT_MORE(Transform, type) {
  type.Method("TweenMove", &TweenMove);
  type.Method("TweenMoveX", &OnAxis<TweenMoveAxis, 0>);
  type.Method("TweenMoveY", &OnAxis<TweenMoveAxis, 1>);
  type.Method("TweenMoveZ", &OnAxis<TweenMoveAxis, 2>);
  type.Method("TweenLocalMove", &TweenLocalMove);
  type.Method("TweenLocalMoveX", &OnAxis<TweenLocalMoveAxis, 0>);
  type.Method("TweenLocalMoveY", &OnAxis<TweenLocalMoveAxis, 1>);
  type.Method("TweenLocalMoveZ", &OnAxis<TweenLocalMoveAxis, 2>);
  type.Method("TweenScale", &TweenScale);
  // A single number scales the three axes alike; the type of the argument tells this form from the
  // one above.
  type.Method("TweenScale",
              [](Transform& self, float to, float duration) { return TweenScale(self, {to, to, to}, duration); });
  type.Method("TweenScaleX", &OnAxis<TweenScaleAxis, 0>);
  type.Method("TweenScaleY", &OnAxis<TweenScaleAxis, 1>);
  type.Method("TweenScaleZ", &OnAxis<TweenScaleAxis, 2>);
  type.Method("TweenRotate", &TweenRotate);
  type.Method("TweenLocalRotate", &TweenLocalRotate);
  // These defaults repeat those of the C++ declarations, and the two must be kept in step.
  type.Method("TweenPath", &TweenPath, Defaults(PathType::Linear, PathMode::KeepRotation));
  type.Method("TweenLocalPath", &TweenLocalPath, Defaults(PathType::Linear, PathMode::KeepRotation));
}

REFLECT_MORE(RectTransform, type) {
  type.Method("TweenAnchoredPosition", &TweenAnchoredPosition);
  // The owner is named because OnAxis takes a Transform by default, which has no anchored position
  // for the shortcut to work on.
  type.Method("TweenAnchoredPositionX", &OnAxis<TweenAnchoredAxis, 0, RectTransform>);
  type.Method("TweenAnchoredPositionY", &OnAxis<TweenAnchoredAxis, 1, RectTransform>);
  type.Method("TweenSizeDelta", &TweenSizeDelta);
}

}  // namespace Runtime
