#pragma once

#include <vector>

#include "runtime/motion/tweens.h"

// Tweens of a transform, which becomes their target. Scripts call them as its methods, and those that take an axis
// (0 is x) as TweenMoveX, TweenScaleY and so on.
namespace Runtime {

class RectTransform;
class Transform;

TweenerPtr TweenMove(Transform& transform, Vector3 to, float duration);
TweenerPtr TweenMoveAxis(Transform& transform, int axis, float to, float duration);
TweenerPtr TweenLocalMove(Transform& transform, Vector3 to, float duration);
TweenerPtr TweenLocalMoveAxis(Transform& transform, int axis, float to, float duration);
TweenerPtr TweenScale(Transform& transform, Vector3 to, float duration);
TweenerPtr TweenScaleAxis(Transform& transform, int axis, float to, float duration);
// The shorter way round, unless the tween is made relative.
TweenerPtr TweenRotate(Transform& transform, Vector3 degrees, float duration);
TweenerPtr TweenLocalRotate(Transform& transform, Vector3 degrees, float duration);

TweenerPtr TweenAnchoredPosition(RectTransform& transform, Vector2 to, float duration);
TweenerPtr TweenAnchoredAxis(RectTransform& transform, int axis, float to, float duration);
TweenerPtr TweenSizeDelta(RectTransform& transform, Vector2 to, float duration);

enum class PathType { Linear, Smooth };

// How an object turns on a path.
enum class PathMode {
  KeepRotation,
  FaceForward,  // its z axis points ahead
  TurnInPlane,  // its x axis points ahead, by turning about z
};

// From where it is through the points, with the ease spread over the distance.
TweenPtr TweenPath(Transform& transform, std::vector<Vector3> points, float duration, PathType type = PathType::Linear,
                   PathMode mode = PathMode::KeepRotation);
TweenPtr TweenLocalPath(Transform& transform, std::vector<Vector3> points, float duration,
                        PathType type = PathType::Linear, PathMode mode = PathMode::KeepRotation);

}  // namespace Runtime
