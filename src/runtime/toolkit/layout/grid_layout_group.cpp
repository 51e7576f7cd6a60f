/*
 * Lays members out in equal cells, one axis per call. The room or the constraint gives the number
 * of cells along the limited axis, and the other axis takes as many as the members then need.
 * Arrange works the counts out anew on each call, so the rows follow a width that was set in the
 * pass before.
 */
#include "runtime/toolkit/layout/grid_layout_group.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

int GridLayoutGroup::LimitedAxis() const {
  if (m_Constraint == GridConstraint::Flexible) return m_StartAxis == GridAxis::Horizontal ? 0 : 1;
  return m_Constraint == GridConstraint::FixedColumnCount ? 0 : 1;
}

std::array<int, 2> GridLayoutGroup::CellCounts(int members) const {
  // So that rounding does not cost a cell that fits exactly.
  constexpr float kSlack = 0.001f;
  const int axis = LimitedAxis();
  // A row of n cells has n - 1 gaps, so one spacing is added to the room: 320 with cells of 100
  // and spacing 10 gives 330 / 110, which is 3.
  const int fitting = FloorToInt((RoomAlong(axis) + m_Spacing[axis] + kSlack) / (m_CellSize[axis] + m_Spacing[axis]));
  const int limit = m_Constraint == GridConstraint::Flexible ? fitting : ConstraintCount();
  std::array<int, 2> counts{};
  // At least 1, since the next line divides by it.
  counts[axis] = Maths::Clamp(limit, 1, std::max(members, 1));
  // Rounds up: 7 members in 3 columns take (7 + 2) / 3 = 3 rows, and no members take 0.
  counts[1 - axis] = (members + counts[axis] - 1) / counts[axis];
  return counts;
}

float GridLayoutGroup::LengthOf(int cells, int axis) const {
  return cells > 0 ? (m_CellSize[axis] + m_Spacing[axis]) * static_cast<float>(cells) - m_Spacing[axis] : 0;
}

// Along its limited axis, a Flexible grid needs one cell and prefers the square root of the
// members, rounded up: 7 members prefer 3.
LayoutSize GridLayoutGroup::SizeAlong(int axis) {
  const int members = static_cast<int>(Members().size());
  const auto padded = [&](int cells) { return LengthOf(cells, axis) + PaddingAlong(axis); };
  if (axis != LimitedAxis()) return {padded(CellCounts(members)[axis]), padded(CellCounts(members)[axis])};
  if (m_Constraint != GridConstraint::Flexible) return {padded(ConstraintCount()), padded(ConstraintCount())};
  // It can take any shape, and likes a square.
  return {padded(1), padded(CeilToInt(std::sqrt(static_cast<float>(members))))};
}

void GridLayoutGroup::Arrange(int axis) {
  const auto members = Members();
  const int count = static_cast<int>(members.size());
  const auto cells = CellCounts(count);
  const int startAxis = m_StartAxis == GridAxis::Horizontal ? 0 : 1;
  // The corner's number has right in bit 0 and lower in bit 1, so this depends on the order of
  // GridCorner.
  const bool reversed = (static_cast<int>(m_StartCorner) >> axis & 1) != 0;
  // The grid is aligned as one block, so a last row that is not full keeps to its cells.
  const float start = StartAlong(axis, LengthOf(cells[axis], axis));
  for (int i = 0; i < count; ++i) {
    // With 3 columns filled row by row, member 4 lands in column 4 % 3 = 1 and row 4 / 3 = 1.
    const int step = axis == startAxis ? i % cells[startAxis] : i / cells[startAxis];
    const auto cell = static_cast<float>(reversed ? cells[axis] - 1 - step : step);
    if (members[i]) Place(*members[i], axis, start + cell * (m_CellSize[axis] + m_Spacing[axis]), m_CellSize[axis]);
  }
}

REFLECT_ENUM(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
REFLECT_ENUM(GridAxis, Horizontal, Vertical)
REFLECT_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

REFLECT(GridLayoutGroup, type) {
  type.Saved("m_CellSize", &GridLayoutGroup::m_CellSize);
  type.Saved("m_Spacing", &GridLayoutGroup::m_Spacing);
  type.Saved("m_StartCorner", &GridLayoutGroup::m_StartCorner);
  type.Saved("m_StartAxis", &GridLayoutGroup::m_StartAxis);
  type.Saved("m_Constraint", &GridLayoutGroup::m_Constraint);
  type.Saved("m_ConstraintCount", &GridLayoutGroup::m_ConstraintCount);
  type.Property("CellSize", &GridLayoutGroup::CellSize, &GridLayoutGroup::SetCellSize);
  type.Property("Spacing", &GridLayoutGroup::Spacing, &GridLayoutGroup::SetSpacing);
  type.Property("StartCorner", &GridLayoutGroup::StartCorner, &GridLayoutGroup::SetStartCorner);
  type.Property("StartAxis", &GridLayoutGroup::StartAxis, &GridLayoutGroup::SetStartAxis);
  type.Property("Constraint", &GridLayoutGroup::Constraint, &GridLayoutGroup::SetConstraint);
  type.Property("ConstraintCount", &GridLayoutGroup::ConstraintCount, &GridLayoutGroup::SetConstraintCount);
}

}  // namespace Runtime
