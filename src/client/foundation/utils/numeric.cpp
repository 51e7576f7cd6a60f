/*
 * Holds the numeric helpers that are too long for the header, and registers the whole numeric set
 * for scripts. Angles come out in degrees, and the bounds helper combines a mesh's local box with
 * its transform.
 */
#include "client/foundation/utils/numeric.h"

#include "client/foundation/random_util.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/mesh.h"
#include "runtime/render/renderers/mesh_renderer.h"
#include "runtime/scene/transform.h"

namespace Engine::Utils {

using namespace Runtime;

// Turns the shorter way. From 350 to 10 with a step of 5, delta is 20 and the result 355. A larger
// step can pass 360, as the result is not wrapped; within reach, the target itself is returned.
float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = Maths::DeltaAngle(current, target);
  return -maxDelta < delta && delta < maxDelta ? target : Maths::MoveTowards(current, current + delta, maxDelta);
}

// The negative factor makes the angle clockwise, 90 moves zero to +y, and 360 keeps the operand of
// fmod positive. (1, 0) gives 90 and (-1, 0) gives 270.
float GetAngle(float x, float y) { return GetFloat2(std::fmod(std::atan2(y, x) * -57.29578f + 90 + 360, 360.f)); }

bool RandomBool() { return RandomUtil::RangeRandomInt(0, 1) == 0; }

Bounds GetAccurateWorldBounds(Handle<MeshRenderer> renderer) {
  if (!renderer || !renderer->GetMesh()) return {};
  const Bounds local = renderer->GetMesh()->GetBounds();
  const Matrix4& toWorld = renderer->GetTransform()->LocalToWorld();
  Bounds world;
  world.center = toWorld.MultiplyPointAffine(local.center);
  // The absolute value keeps extents positive under a mirroring scale: 2 scaled by -3 gives 6.
  for (int axis = 0; axis < 3; ++axis) world.extents[axis] = std::abs(toWorld(axis, axis) * local.extents[axis]);
  return world;
}

REFLECT_STATICS("Engine.Utils", type) {
  type.Static("CeilToInt", &CeilToInt);
  type.Static("FloorToInt", &FloorToInt);
  type.Static("RoundToInt", &RoundToInt);
  type.Static("CeilBig", &CeilBig);
  type.Static("GetFloat2", &GetFloat2);
  type.Static("GetSymbol", &GetSymbol<int64_t>);
  type.Static("GetSymbol", &GetSymbol<float>);
  type.Static("GetSymbolString", &GetSymbolString);
  type.Static("Abs", &Abs<int64_t>);
  type.Static("Abs", &Abs<float>);
  type.Static("Clamp", &Clamp<float>);
  type.Static("Clamp", &Clamp<int64_t>);
  type.Static("Clamp01", &Clamp01);
  type.Static("Pow", &Pow);
  type.Static("Hypot", &Hypot);
  type.Static("Equal", &Equal);
  type.Static("Sin", &Sin);
  type.Static("Cos", &Cos);
  type.Static("MoveTowardsAngle", &MoveTowardsAngle);
  type.Static("GetAngle", Overloaded<float, float>(&GetAngle));
  type.Static("GetAngle", Overloaded<Vector2>(&GetAngle));
  type.Static("GetAngle", Overloaded<Vector3>(&GetAngle));
  type.Static("RandomBool", &RandomBool);
  type.Static("RandomSymbol", &RandomSymbol);
  type.Static("GetAccurateWorldBounds", &GetAccurateWorldBounds);
}

}  // namespace Engine::Utils
