#pragma once

#include "runtime/core/maths/vector.h"
#include "runtime/scene/component.h"

namespace Runtime {

// Rectangle cells are boxes side by side. Isometric ones are diamonds: a step in x goes right and up, one in y left
// and up, each by half the cell's size.
enum class CellLayout { Rectangle, Isometric };

// Divides the local space of its object into cells, which the tile maps and highlighters of a map are laid out on. A
// cell's local point is its lower corner; a fractional cell is a point inside or between cells, in cell units.
class GridLayout final : public Component {
 public:
  Vector3 CellSize() const { return m_CellSize; }
  void SetCellSize(Vector3 size) { m_CellSize = size; }
  Vector3 CellGap() const { return m_CellGap; }
  void SetCellGap(Vector3 gap) { m_CellGap = gap; }
  CellLayout Layout() const { return m_CellLayout; }
  void SetLayout(CellLayout layout) { m_CellLayout = layout; }

  Vector3 CellToLocal(Vector3Int cell) const;
  Vector3 CellToLocalInterpolated(Vector3 cell) const;
  Vector3Int LocalToCell(Vector3 local) const;
  Vector3 LocalToCellInterpolated(Vector3 local) const;
  Vector3 LocalToWorld(Vector3 local) const;
  Vector3 WorldToLocal(Vector3 world) const;
  Vector3 CellToWorld(Vector3Int cell) const { return LocalToWorld(CellToLocal(cell)); }
  Vector3Int WorldToCell(Vector3 world) const { return LocalToCell(WorldToLocal(world)); }
  // The centre of a cell, in local space.
  Vector3 GetCellCenterLocal(Vector3Int cell) const;

 private:
  REFLECTED(GridLayout);

  // From one cell to the next.
  Vector3 Pitch() const { return m_CellSize + m_CellGap; }

  Vector3 m_CellSize{1, 1, 0};
  Vector3 m_CellGap;
  CellLayout m_CellLayout = CellLayout::Rectangle;
};

}  // namespace Runtime
