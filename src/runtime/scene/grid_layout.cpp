/*
 * Converts between cell numbers, points in the grid's local space and, through the transform,
 * world space. The two interpolated methods hold the formulas for both layouts and undo each
 * other, apart from rounding, as long as no pitch is zero. The whole-cell methods are built on
 * them, so a change to a layout belongs in that pair, on both sides.
 */
#include "runtime/scene/grid_layout.h"

#include <cmath>

#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Runtime {

namespace {

// A zero pitch makes every point cell 0, rather than a division by zero.
float Divide(float value, float pitch) { return pitch == 0 ? 0 : value / pitch; }

}  // namespace

// Beyond 16,777,216 a float no longer holds every whole number, so neighbouring cells may
// coincide.
Vector3 GridLayout::CellToLocal(Vector3Int cell) const {
  return CellToLocalInterpolated({static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)});
}

Vector3 GridLayout::CellToLocalInterpolated(Vector3 cell) const {
  const Vector3 pitch = Pitch();
  if (m_CellLayout == CellLayout::Isometric) {
    // With a pitch of (2, 1, 1), cell (3, 1, 0) lies at x = (3 - 1) * 2 * 0.5 = 2 and y = (3 + 1)
    // * 1 * 0.5 = 2.
    return {(cell.x - cell.y) * pitch.x * 0.5f, (cell.x + cell.y) * pitch.y * 0.5f, cell.z * pitch.z};
  }
  return {cell.x * pitch.x, cell.y * pitch.y, cell.z * pitch.z};
}

Vector3 GridLayout::LocalToCellInterpolated(Vector3 local) const {
  const Vector3 pitch = Pitch();
  if (m_CellLayout == CellLayout::Isometric) {
    // Recovers x - y here and x + y below; half their sum and half their difference give the cell.
    // The point (2, 2, 0) gives across 2 and up 4, hence cell (3, 1, 0) again.
    const float across = Divide(local.x, pitch.x * 0.5f);
    const float up = Divide(local.y, pitch.y * 0.5f);
    return {(up + across) * 0.5f, (up - across) * 0.5f, Divide(local.z, pitch.z)};
  }
  return {Divide(local.x, pitch.x), Divide(local.y, pitch.y), Divide(local.z, pitch.z)};
}

Vector3Int GridLayout::LocalToCell(Vector3 local) const {
  const Vector3 cell = LocalToCellInterpolated(local);
  // Rounds down rather than towards zero: -0.25 belongs to cell -1. Truncation would put it in
  // cell 0, which would then be twice as wide.
  return {FloorToInt(cell.x), FloorToInt(cell.y), FloorToInt(cell.z)};
}

Vector3 GridLayout::LocalToWorld(Vector3 local) const { return GetTransform()->TransformPoint(local); }

Vector3 GridLayout::WorldToLocal(Vector3 world) const { return GetTransform()->InverseTransformPoint(world); }

Vector3 GridLayout::GetCellCenterLocal(Vector3Int cell) const {
  // Half a cell is added in x and y only; z stays on the cell's own plane.
  return CellToLocalInterpolated(
      {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, static_cast<float>(cell.z)});
}

REFLECT_ENUM(CellLayout, Rectangle, Isometric)

REFLECT(GridLayout, type) {
  type.Saved("m_CellSize", &GridLayout::m_CellSize);
  type.Saved("m_CellGap", &GridLayout::m_CellGap);
  type.Saved("m_CellLayout", &GridLayout::m_CellLayout);
  type.Property("CellSize", &GridLayout::CellSize, &GridLayout::SetCellSize);
  type.Property("CellGap", &GridLayout::CellGap, &GridLayout::SetCellGap);
  type.Property("Layout", &GridLayout::Layout, &GridLayout::SetLayout);
  type.Method("CellToLocal", &GridLayout::CellToLocal);
  type.Method("CellToLocalInterpolated", &GridLayout::CellToLocalInterpolated);
  type.Method("LocalToCell", &GridLayout::LocalToCell);
  type.Method("LocalToCellInterpolated", &GridLayout::LocalToCellInterpolated);
  type.Method("LocalToWorld", &GridLayout::LocalToWorld);
  type.Method("WorldToLocal", &GridLayout::WorldToLocal);
  type.Method("CellToWorld", &GridLayout::CellToWorld);
  type.Method("WorldToCell", &GridLayout::WorldToCell);
  type.Method("GetCellCenterLocal", &GridLayout::GetCellCenterLocal);
}

}  // namespace Runtime
