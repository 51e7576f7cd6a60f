/*
 * Offers the coordinate conversions to scripts and places objects on grid cells. Most entries
 * forward to the camera or grid layout; the lambdas add shorter argument lists that end in the
 * same conversions. Overloads that differ by whole or fractional cells are registered under one
 * name.
 */
#include "client/foundation/utils/coord.h"

#include "runtime/reflect/reflect.h"

namespace Engine::Utils::Coord {

using namespace Runtime;

// Rounds to a cell through the grid, then widens to floats, so the answer has no fraction.
// WorldToCellInterpolated is the one that keeps it.
Vector3 LocalToCell(const GridLayout& grid, Vector3 point) {
  const Vector3Int cell = grid.LocalToCell(point);
  return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
}

REFLECT_STATICS("Engine.Utils.Coord", type) {
  using Cell = Vector3Int;
  using Fraction = Vector3;
  type.Static("WorldToScreen", &WorldToScreen);
  type.Static("WorldToScreen",
              [](const Camera& camera, const Transform& place) { return WorldToScreen(camera, place.Position()); });
  type.Static("ScreenToWorld", &ScreenToWorld);
  // Without a distance the point is taken at 0 in front of the camera, as in the two-argument
  // ScreenToCell below.
  type.Static(
      "ScreenToWorld",
      [](const Camera& camera, Vector2 point, float distance) { return ScreenToWorld(camera, {point, distance}); },
      Defaults(0.f));
  type.Static("ScreenToWorldV2", &ScreenToWorldV2);
  type.Static("ScreenToWorldV2", [](const Camera& camera, Vector2 point) { return ScreenToWorldV2(camera, point); });

  // The name alone is ambiguous, so the picker selects the overload by its parameter types.
  type.Static("CellToWorld", OverloadPicker<const GridLayout&, Cell>()(&CellToWorld));
  type.Static("CellToWorld", OverloadPicker<const GridLayout&, Fraction>()(&CellToWorld));
  type.Static("WorldToCell", &WorldToCell);
  type.Static("WorldToCellInterpolated", &WorldToCellInterpolated);
  type.Static("ScreenToCell", &ScreenToCell);
  type.Static("ScreenToCell", [](const GridLayout& grid, const Camera& camera, Vector2 point) {
    return ScreenToCell(grid, camera, {point, 0});
  });
  type.Static("CellToScreen", OverloadPicker<const GridLayout&, const Camera&, Cell>()(&CellToScreen));
  type.Static("CellToScreen", OverloadPicker<const GridLayout&, const Camera&, Fraction>()(&CellToScreen));
  type.Static("CellToLocal", OverloadPicker<const GridLayout&, Cell>()(&CellToLocal));
  type.Static("CellToLocal", OverloadPicker<const GridLayout&, Fraction>()(&CellToLocal));
  type.Static("LocalToCell", &LocalToCell);
  type.Static("LocalToWorld", &LocalToWorld);
}

}  // namespace Engine::Utils::Coord

namespace Engine::Utils {

using namespace Runtime;

void SetPosition(Handle<GameObject> object, Handle<GridLayout> grid, int x, int y) {
  if (!object || !grid) return;
  // Cell (2, 3) gives (2.5, 3.5, 0). Being a Vector3, it selects the interpolating CellToWorld,
  // which keeps the halves.
  const Vector3 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0};
  object->GetTransform()->SetPosition(Coord::CellToWorld(*grid, centre));
}

REFLECT_STATICS("Engine.Utils", type) { type.Static("SetPosition", &SetPosition); }

}  // namespace Engine::Utils
