#include "client/foundation/utils/coord.h"

#include "runtime/reflect/reflect.h"

namespace Engine::Utils::Coord {

using namespace Runtime;

REFLECT_STATICS("Engine.Utils.Coord", type) {
  type.Static("WorldToScreen", &WorldToScreen);
  type.Static("WorldToScreen",
              [](const Camera& camera, const Transform& place) { return WorldToScreen(camera, place.Position()); });
  type.Static("ScreenToWorld", &ScreenToWorld);
  type.Static(
      "ScreenToWorld",
      [](const Camera& camera, Vector2 point, float distance) { return ScreenToWorld(camera, {point, distance}); },
      Defaults(0.f));
  type.Static("ScreenToWorldV2", &ScreenToWorldV2);
  type.Static("ScreenToWorldV2", [](const Camera& camera, Vector2 point) { return ScreenToWorldV2(camera, point); });
}

}  // namespace Engine::Utils::Coord
