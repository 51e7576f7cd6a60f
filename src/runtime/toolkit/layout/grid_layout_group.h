#pragma once

#include "runtime/toolkit/layout/layout_group.h"

namespace Runtime {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
// Flexible takes as many cells along the start axis as fit.
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Children in cells of one size, filled from a corner along the start axis.
class GridLayoutGroup final : public LayoutGroup {
 public:
  Vector2 CellSize() const { return m_CellSize; }
  void SetCellSize(Vector2 size) { Change(m_CellSize, size); }
  Vector2 Spacing() const { return m_Spacing; }
  void SetSpacing(Vector2 spacing) { Change(m_Spacing, spacing); }
  GridCorner StartCorner() const { return m_StartCorner; }
  void SetStartCorner(GridCorner corner) { Change(m_StartCorner, corner); }
  GridAxis StartAxis() const { return m_StartAxis; }
  void SetStartAxis(GridAxis axis) { Change(m_StartAxis, axis); }
  GridConstraint Constraint() const { return m_Constraint; }
  void SetConstraint(GridConstraint constraint) { Change(m_Constraint, constraint); }
  int ConstraintCount() const { return std::max(m_ConstraintCount, 1); }
  void SetConstraintCount(int count) { Change(m_ConstraintCount, count); }

  LayoutSize SizeAlong(int axis) override;
  void Arrange(int axis) override;

 private:
  REFLECTED(GridLayoutGroup);

  // The axis along which the number of cells is given; the other takes the rest.
  int LimitedAxis() const;
  // The columns and the rows that so many members take.
  std::array<int, 2> CellCounts(int members) const;
  float LengthOf(int cells, int axis) const;

  Vector2 m_CellSize{100, 100};
  Vector2 m_Spacing;
  GridCorner m_StartCorner = GridCorner::UpperLeft;
  GridAxis m_StartAxis = GridAxis::Horizontal;
  GridConstraint m_Constraint = GridConstraint::Flexible;
  int m_ConstraintCount = 2;
};

}  // namespace Runtime
