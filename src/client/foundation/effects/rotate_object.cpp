/*
 * Turns an object each frame in one of two ways: a spin adds a small turn to the present rotation,
 * while a swing sets the local rotation outright from the global time.
 */
#include "client/foundation/effects/rotate_object.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace Engine {

using namespace Runtime;

void RotateObject::Update() {
  if (!isRotate) return;
  Transform& transform = *GetTransform();
  // PingPong runs from 0 to 2 * maxAngle and back. At 30 degrees a second and a maxAngle of 90,
  // the angle is -90 at 0 s, 0 at 3 s and 90 at 6 s.
  if (usePingPong) {
    currentAngle =
        maxAngle > 0 ? Maths::PingPong(static_cast<float>(Time::Now()) * rotateSpeed, 2 * maxAngle) - maxAngle : 0;
    return transform.SetLocalRotation(Quaternion::AngleAxis(currentAngle, rotateAxis));
  }
  const Quaternion turn = Quaternion::AngleAxis(rotateSpeed * Time::Delta(), rotateAxis);
  // The turn goes on the left for a world axis, on the right for the object's own.
  useWorldSpace ? transform.SetRotation(turn * transform.Rotation())
                : transform.SetLocalRotation(transform.LocalRotation() * turn);
}

REFLECT(RotateObject, type) {
  type.Saved("rotateAxis", &RotateObject::rotateAxis);
  type.Saved("rotateSpeed", &RotateObject::rotateSpeed);
  type.Saved("isRotate", &RotateObject::isRotate);
  type.Saved("useWorldSpace", &RotateObject::useWorldSpace);
  type.Saved("usePingPong", &RotateObject::usePingPong);
  type.Saved("maxAngle", &RotateObject::maxAngle);
  type.Saved("currentAngle", &RotateObject::currentAngle);
  type.Method("StartRotate", &RotateObject::StartRotate);
  type.Method("StopRotate", &RotateObject::StopRotate);
  type.Method("ToggleRotate", &RotateObject::ToggleRotate);
  type.Method("SetRotateSpeed", &RotateObject::SetRotateSpeed);
}

}  // namespace Engine
