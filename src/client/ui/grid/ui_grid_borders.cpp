/*
 * Turns the grid's column widths, row heights and border type into point pairs for the line
 * graphic. GenerateBorders is the entry: it empties the graphic, shows or hides the borders
 * object, then runs the generators the type needs. Each hands its points to SetLines, which
 * replaces what the graphic holds or appends to it. Where two generators share one picture, the
 * second must append, or it would wipe the first one's lines.
 */
#include <array>
#include <numeric>

#include "client/ui/grid/ui_grid.h"
#include "client/ui/grid/ui_line_renderer.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"

// The points of a grid's border lines: pairs, one segment each, in the local space of "Content" (the outline in that
// of "Borders", which shares its placement). Horizontal lines are lengthened by half the thickness at both ends when
// asked, so that they close the corners with the vertical ones.
namespace Engine {

using namespace Runtime;

namespace {

// Bottom left, top left, top right, bottom right.
std::array<Vector2, 4> Corners(const RectTransform& rect) {
  const Rect area = rect.GetRect();
  return {{area.Min(), {area.x, area.YMax()}, area.Max(), {area.XMax(), area.y}}};
}

}  // namespace

void UIGrid::GenerateBorders() const {
  const auto borders = Child("Borders");
  const auto lines = Lines();
  if (!borders || !lines) return;
  // Old points go first: VerticalAndHeader without a header makes only an appending call, which
  // would otherwise add to the lines of the previous run.
  if (!lines->Points().empty()) {
    lines->SetPoints({});
    lines->SetAllDirty();
  }
  const bool drawn = !m_GridRows.empty() && m_BorderType != BorderType::None;
  if (drawn && !borders->GetGameObject()->IsActiveInHierarchy()) borders->GetGameObject()->SetActive(true);
  if (!drawn) {
    borders->GetGameObject()->SetActive(false);
    return;
  }
  switch (m_BorderType) {
    case BorderType::None:
      break;
    case BorderType::Outline:
      GenerateOuterBorder();
      break;
    case BorderType::Horizontal:
      GenerateHorizontalBorders(false, false);
      break;
    case BorderType::Vertical:
      GenerateVerticalBorders(false);
      break;
    case BorderType::VerticalAndHeader:
      if (m_Header) GenerateHeaderBorder(false);
      GenerateVerticalBorders(true);
      break;
    case BorderType::All:
      GenerateHorizontalBorders(false, true);
      GenerateVerticalBorders(true);
      break;
  }
}

// Uses the line graphic unchecked, so callers test Lines() beforehand. Each batch must hold an
// even number of points, or the pairs appended after it would shift.
void UIGrid::SetLines(std::vector<Vector2> points, bool concatenate) const {
  const auto lines = Lines();
  if (concatenate && !lines->Points().empty()) {
    std::vector<Vector2> joined = lines->Points();
    joined.insert(joined.end(), points.begin(), points.end());
    points = std::move(joined);
  }
  lines->SetPoints(std::move(points));
  lines->SetAllDirty();
}

void UIGrid::GenerateHorizontalBorders(bool concatenate, bool extended) const {
  const auto content = Child("Content").As<RectTransform>();
  if (m_GridRows.empty() || m_RowsHeight.empty() || m_ColumnsWidth.empty() || !content || !Lines()) return;
  const Vector2 topLeft = Corners(*content)[1];
  const float width = std::accumulate(m_ColumnsWidth.begin(), m_ColumnsWidth.end(), 0.f);
  const float reach = extended ? m_BorderThickness / 2 : 0;
  const float left = topLeft.x - reach, right = topLeft.x + width + reach;
  std::vector<Vector2> points{{left, topLeft.y}, {right, topLeft.y}};
  // The top edge is already in; each row adds its lower edge. With the corner at (0, 0), widths 50
  // and 50, heights 20 and 30, thickness 4 and extended set, lines run from x -2 to 102 at y 0,
  // -20 and -50.
  float y = topLeft.y;
  for (size_t k = 0; k < m_GridRows.size() && k < m_RowsHeight.size(); ++k) {
    y -= m_RowsHeight[k];
    points.push_back({left, y});
    points.push_back({right, y});
  }
  SetLines(std::move(points), concatenate);
}

void UIGrid::GenerateVerticalBorders(bool concatenate) const {
  const auto content = Child("Content").As<RectTransform>();
  if (m_GridRows.empty() || m_RowsHeight.empty() || m_ColumnsWidth.empty() || !content || !Lines()) return;
  const Vector2 topLeft = Corners(*content)[1];
  const float height = std::accumulate(m_RowsHeight.begin(), m_RowsHeight.end(), 0.f);
  const float top = topLeft.y, bottom = topLeft.y - height;
  std::vector<Vector2> points{{topLeft.x, top}, {topLeft.x, bottom}};
  float x = topLeft.x;
  // Stops at the shorter of column count and width list, so a mismatch never reads past the
  // widths.
  for (size_t k = 0; static_cast<int>(k) < m_Columns && k < m_ColumnsWidth.size(); ++k) {
    x += m_ColumnsWidth[k];
    points.push_back({x, top});
    points.push_back({x, bottom});
  }
  SetLines(std::move(points), concatenate);
}

void UIGrid::GenerateHeaderBorder(bool concatenate) const {
  const auto content = Child("Content").As<RectTransform>();
  if (m_GridRows.empty() || m_RowsHeight.empty() || !content || !Lines()) return;
  const auto corners = Corners(*content);
  const float first = m_RowsHeight[0];
  // Spans the content rect itself, not the summed column widths.
  SetLines({{corners[1].x, corners[1].y - first}, {corners[2].x, corners[2].y - first}}, concatenate);
}

void UIGrid::GenerateOuterBorder() const {
  const auto borders = Child("Borders").As<RectTransform>();
  if (!borders || !Lines()) return;
  auto [c0, c1, c2, c3] = Corners(*borders);
  const float half = m_BorderThickness / 2;
  std::vector<Vector2> points{c0, c1, c1, c2, c2, c3, c3, c0};
  // Only the upright sides grow, by half the thickness at each end, which fills the corners where
  // the top and bottom lines stop. With thickness 4, a side from 0 to 100 becomes -2 to 102.
  points[0].y -= half;
  points[1].y += half;
  points[4].y += half;
  points[5].y -= half;
  SetLines(std::move(points), false);
}

}  // namespace Engine
