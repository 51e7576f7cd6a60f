/*
 * Builds and maintains a table of text cells as a tree of objects: "Content" holds the rows, each
 * row a "cells" container, each cell an image with a "text" child. The lists of column widths and
 * row heights are the source of all sizes, and the Update methods push them out to the rects.
 * m_GridRows and m_Data mirror the tree by index, so rows and columns must be added and removed in
 * all of them together. A change of size or count first alters the lists, then updates the rects,
 * and regenerates the borders last. Colours take a separate path through Paint.
 */
#include "client/ui/grid/ui_grid.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/grid/text_properties.h"
#include "client/ui/grid/ui_line_renderer.h"
#include "framework/base/log.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/layout/linear_layout_group.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// Sizes of new rows and columns when there are none to take the average of.
constexpr float kRowHeight = 30;
constexpr float kColumnWidth = 200;
// Of a row's height, for the font of its cells when the text follows the rows.
constexpr float kFontShare = 0.4f;

// The 0.f makes the sum run in float; an integer start would cut off the fraction at every step.
float Sum(const std::vector<float>& values) { return std::accumulate(values.begin(), values.end(), 0.f); }

float AverageOr(const std::vector<float>& values, float none) {
  // Sizes 30 and 50 give 40. An empty list gives `none`, which also avoids dividing by zero.
  return values.empty() ? none : Sum(values) / static_cast<float>(values.size());
}

// Gives the first `count` sizes, at most all of them, the average of the whole list over `count`.
void Even(std::vector<float>& sizes, int count) {
  const float each = Sum(sizes) / static_cast<float>(count);
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // number. Callers rule out a count of 0, since it is the divisor above.
  const size_t evened = std::min(sizes.size(), static_cast<size_t>(std::max(0, count)));
  for (size_t i = 0; i < evened; ++i) sizes[i] = each;
}

bool Within(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// A missing row or a row without the container gives null, which callers take as nothing to
// update.
Handle<Transform> Cells(const Handle<GameObject>& row) { return row ? row->GetTransform()->Find("cells") : nullptr; }

void SetWidth(const Handle<Transform>& transform, float width) {
  // Only the width changes; the height is written back as it was.
  if (const auto rect = transform.As<RectTransform>()) rect->SetSizeDelta({width, rect->SizeDelta().y});
}

void SetHeight(const Handle<Transform>& transform, float height) {
  if (const auto rect = transform.As<RectTransform>()) rect->SetSizeDelta({rect->SizeDelta().x, height});
}

Handle<TextMesh> TextOf(const Handle<Transform>& cell) {
  const auto text = cell->Find("text");
  return text ? text->GetGameObject()->GetComponent<TextMesh>() : nullptr;
}

}  // namespace

bool UIGrid::SameColor(Color a, Color b) {
  const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
  // Compares the squared distance over all four channels, so the colours must lie within 0.00001
  // of each other. One step of an 8-bit channel is about 0.0039, which counts as different.
  return r * r + g * g + bl * bl + al * al < 1e-10f;
}

Handle<Transform> UIGrid::Child(std::string_view name) const { return GetTransform()->Find(name); }

Handle<UILineRenderer> UIGrid::Lines() const {
  const auto borders = Child("Borders");
  return borders ? borders->GetGameObject()->GetComponent<UILineRenderer>() : nullptr;
}

// Reads m_Data and the counts back from the object tree, for rows whose cells were changed without
// the Generate methods.
void UIGrid::RebuildData() {
  if (m_GridRows.empty()) return;
  m_Data.clear();
  size_t widest = 0;
  for (const auto& row : m_GridRows) {
    TextMeshList texts;
    if (const auto cells = Cells(row)) {
      for (const auto& cell : cells->Children()) {
        // A cell without a text still adds its null handle, so that the index in the list stays
        // the column number.
        texts.List.push_back(TextOf(cell));
        if (!cell->GetGameObject()->GetComponent<Image>()) cell->GetGameObject()->AddComponent<Image>();
      }
    }
    widest = std::max(widest, texts.List.size());
    m_Data.push_back(std::move(texts));
  }
  if (widest > 0) {
    // Shorter rows are filled up with null handles. Rows of 3 and 4 cells both end with 4 entries,
    // and GetCell gives null for the added one.
    for (auto& row : m_Data) row.List.resize(widest);
    m_Columns = static_cast<int>(widest);
  }
  m_Rows = static_cast<int>(m_GridRows.size());
}

// Resets the grid to its default look. Sizes come first, since the colours and the header need
// cells to act on.
void UIGrid::Init() {
  m_GridRows.clear();
  const auto properties = GetGameObject()->GetComponents<TextProperties>();
  // The order of the components decides their role: the first is for the body, the second for the
  // header.
  m_BodyCellProperties = properties.empty() ? nullptr : properties[0];
  m_HeaderCellProperties = properties.size() < 2 ? nullptr : properties[1];
  if (const auto rect = GetGameObject()->GetRectTransform()) {
    rect->SetSize(0, 560);
    rect->SetSize(1, 200);
  }
  m_Data.clear();
  m_HeaderColor = *Color::Parse("#FF9600");
  m_SecondaryColor = *Color::Parse("#ECECEC");
  m_MainColor = Color::White();
  SetBorderColor(Color::Black());
  m_ColumnsWidth.clear();
  m_RowsHeight.clear();
  // Starting from an empty grid, six rows get height 30 without cells, and then four columns of
  // width 200 put the cells into them. UpdateTableSize thereby replaces the size set above with
  // 800 by 180.
  SetRows(6);
  SetColumns(4);
  if (m_HeaderCellProperties) m_HeaderCellProperties->SetSelectionMethod(GroupSelectionMethod::Header);
  if (m_BodyCellProperties) m_BodyCellProperties->SetSelectionMethod(GroupSelectionMethod::Body);
  SetBorderType(BorderType::VerticalAndHeader);
  SetHeader(true);
  // Written directly, since the UpdateColor that follows paints the body anyway.
  m_Striped = true;
  UpdateColor();
  SetBorderThickness(1);
}

void UIGrid::SetRows(int value) {
  // A value outside the limits is ignored, not clamped.
  if (value == m_Rows || value < MIN_ROWS || value > MAX_ROWS) return;
  GenerateRows(value);
  UpdateRowsWidth();
  UpdateTableSize();
  GenerateBorders();
}

void UIGrid::GenerateRows(int rowNumber) {
  if (rowNumber < m_Rows) {
    // Runs from the last row down, so that an erase does not shift the rows still to be removed.
    for (int a = m_Rows - 1; a >= rowNumber; --a) {
      if (!Within(a, m_GridRows.size()) || !m_GridRows[a]) continue;
      // A copy of the handle, because the erase below destroys the one in the list before the
      // object itself is destroyed.
      const auto row = m_GridRows[a];
      m_GridRows.erase(m_GridRows.begin() + a);
      --m_Rows;
      if (Within(a, m_Data.size())) m_Data.erase(m_Data.begin() + a);
      if (Within(a, m_RowsHeight.size())) m_RowsHeight.erase(m_RowsHeight.begin() + a);
      DestroyImmediate(row);
    }
    return;
  }
  for (int a = m_Rows; a < rowNumber; ++a) {
    // The average is taken before the new entry is added, so a new row leaves the mean height as
    // it was.
    m_RowsHeight.push_back(AverageOr(m_RowsHeight, kRowHeight));
    if (!Within(a, m_RowsHeight.size())) continue;
    GenerateRow(fmt::format("row{}", a), a);
    ++m_Rows;
  }
}

void UIGrid::GenerateRow(const std::string& name, int n) {
  if (!Within(n, m_RowsHeight.size())) {
    Log::Error("GenerateRow: Index {} out of range for m_RowsHeight (Count: {})", n, m_RowsHeight.size());
    return;
  }
  const auto content = Child("Content");
  if (!content) return;
  const auto own = GetGameObject()->GetRectTransform();
  // The row starts with the grid's present width. SetRows corrects it afterwards to the sum of the
  // columns.
  const Vector2 size{own ? GetRectSize(*own).x : 0, m_RowsHeight[n]};
  const auto row = GameObject::MakeRect(name, content);
  row->GetRectTransform()->SetSizeDelta(size);
  const auto cells = GameObject::MakeRect("cells", row->GetTransform());
  cells->GetRectTransform()->SetSizeDelta(size);
  const auto group = cells->AddComponent<HorizontalLayoutGroup>();
  // The group places the cells next to each other but does not control their sizes, which come
  // from the two size lists.
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(true);
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  TextMeshList texts;
  // Counts the widths and not m_Columns, so a row made before there are columns simply gets no
  // cells.
  for (int c = 0; c < static_cast<int>(m_ColumnsWidth.size()); ++c) {
    texts.List.push_back(GenerateColumnInRow(fmt::format("column{}", c), row, n, c));
  }
  // Both lists grow together, which keeps a row's index the same in each.
  m_Data.push_back(std::move(texts));
  m_GridRows.push_back(row);
  UpdateColumnsWidth();
}

Handle<TextMesh> UIGrid::GenerateColumnInRow(const std::string& name, const Handle<GameObject>& row, int rowN,
                                             int columnN) {
  const auto cells = Cells(row);
  if (!cells) return nullptr;
  const auto cell = GameObject::MakeRect(fmt::format("cell_{}", columnN), cells);
  const auto image = cell->AddComponent<Image>();
  const auto textObject = GameObject::MakeRect("text", cell->GetTransform());
  const auto text = textObject->AddComponent<TextMesh>();
  // The objects already exist at this point, so the text is still returned and the caller's list
  // keeps its place for the column.
  if (!Within(columnN, m_ColumnsWidth.size()) || !Within(rowN, m_RowsHeight.size())) {
    Log::Error(
        "GenerateColumnInRow: Index out of range. columnN={}, ColumnsWidth.Count={}, rowN={}, RowsHeight.Count={}",
        columnN, m_ColumnsWidth.size(), rowN, m_RowsHeight.size());
    return text;
  }
  const Vector2 size{m_ColumnsWidth[columnN], m_RowsHeight[rowN]};
  cell->GetRectTransform()->SetSizeDelta(size);
  textObject->GetRectTransform()->SetSizeDelta(size);
  // Later width and height updates write to the cell alone and rely on the text being stretched
  // over it.
  textObject->GetRectTransform()->Stretch();
  // Row 0 takes the header's text settings even while the grid has no header.
  const bool header = rowN == 0 && m_Header;
  image->SetColor(header ? m_HeaderColor : GetRowColor(rowN));
  const auto& properties = rowN == 0 ? m_HeaderCellProperties : m_BodyCellProperties;
  if (properties) properties->CopyAllValues(*text);
  // The name doubles as the first content, so a new cell in the third column reads "column2".
  text->SetText(name);
  return text;
}

// Counts from row 0 with the header included, so under a header the first body row is row 1 and
// takes the secondary colour when striped.
Color UIGrid::GetRowColor(int n) const { return m_Striped && n % 2 == 1 ? m_SecondaryColor : m_MainColor; }

void UIGrid::SetColumns(int value) {
  if (value == m_Columns || value < MIN_COL || value > MAX_COL) return;
  // Changes m_Columns and the widths itself; the calls after it bring the rects in line with them.
  GenerateColumns(value);
  UpdateColumnsWidth();
  UpdateRowsWidth();
  UpdateTableSize();
  GenerateBorders();
}

void UIGrid::GenerateColumns(int columnNumber) {
  if (columnNumber < m_Columns) {
    for (size_t r = 0; r < m_GridRows.size(); ++r) {
      const auto cells = Cells(m_GridRows[r]);
      if (!cells) continue;
      // Removes cells from the end until the row fits. The loop reads the live child count, so it
      // depends on the removal below.
      while (cells->ChildCount() > columnNumber) {
        const auto last = cells->GetChild(cells->ChildCount() - 1);
        if (r < m_Data.size() && !m_Data[r].List.empty()) m_Data[r].List.pop_back();
        // Widths and m_Columns belong to the whole table, so only the first row's pass lowers
        // them. Going from 4 columns to 2 with 6 rows removes 12 cells but lowers the count by 2.
        if (r == 0) {
          if (!m_ColumnsWidth.empty()) m_ColumnsWidth.pop_back();
          --m_Columns;
        }
        // Must take effect immediately: with a deferred destruction the child count would not fall
        // and the loop would not end.
        DestroyImmediate(last->GetGameObject());
      }
    }
    return;
  }
  for (int a = m_Columns; a < columnNumber; ++a) {
    // Added before the cells are made, because GenerateColumnInRow reads the width of this index.
    m_ColumnsWidth.push_back(AverageOr(m_ColumnsWidth, kColumnWidth));
    if (!Within(a, m_ColumnsWidth.size())) continue;
    GenerateColumnInAllRows(fmt::format("column{}", a), a);
    ++m_Columns;
  }
}

void UIGrid::GenerateColumnInAllRows(const std::string& name, int columnN) {
  const size_t rows = std::min(m_GridRows.size(), m_Data.size());
  for (size_t i = 0; i < rows; ++i) {
    if (!m_GridRows[i]) continue;
    const auto text = GenerateColumnInRow(name, m_GridRows[i], static_cast<int>(i), columnN);
    // A null text is added too, so the next column does not slip into this one's index.
    m_Data[i].List.push_back(text);
  }
}

void UIGrid::UpdateColumnsWidth() const {
  for (const auto& row : m_GridRows) {
    const auto cells = Cells(row);
    if (!cells) continue;
    // Stops at the shorter of the two, as cells and widths may differ in number while rows or
    // columns are being generated.
    const size_t count = std::min(static_cast<size_t>(cells->ChildCount()), m_ColumnsWidth.size());
    for (size_t k = 0; k < count; ++k) SetWidth(cells->GetChild(static_cast<int>(k)), m_ColumnsWidth[k]);
  }
}

void UIGrid::UpdateRowsWidth() const {
  // A row is as wide as its columns together, so widths of 200, 100 and 100 give 400.
  const float width = Sum(m_ColumnsWidth);
  for (const auto& row : m_GridRows) {
    if (!row) continue;
    SetWidth(row->GetTransform(), width);
    if (const auto cells = Cells(row)) SetWidth(cells, width);
  }
}

void UIGrid::UpdateRowHeight() {
  const auto content = Child("Content");
  if (!content) return;
  // Goes by the children of "Content" and not by m_GridRows, so the children must be the rows
  // alone and in row order for the heights to match.
  const size_t count = std::min(static_cast<size_t>(content->ChildCount()), m_RowsHeight.size());
  for (size_t k = 0; k < count; ++k) {
    const float height = m_RowsHeight[k];
    const auto row = content->GetChild(static_cast<int>(k));
    SetHeight(row, height);
    const auto cells = row->Find("cells");
    if (!cells) continue;
    SetHeight(cells, height);
    for (const auto& cell : cells->Children()) {
      SetHeight(cell, height);
      if (!m_TextAutoScale) continue;
      // A row of height 30 gets a font of size 12. This overrides the size from the text settings.
      if (const auto text = TextOf(cell)) text->SetFontSize(kFontShare * height);
    }
  }
}

void UIGrid::UpdateTableSize() const {
  const float width = Sum(m_ColumnsWidth);
  const float height = Sum(m_RowsHeight);
  if (const auto rect = GetGameObject()->GetRectTransform()) {
    // Axis 1 is the height and axis 0 the width.
    rect->SetSize(1, height);
    rect->SetSize(0, width);
  }
  // Both areas get the size of the table, so that lines and cells share the same extent.
  for (const auto* name : {"Content", "Borders"}) {
    if (const auto area = Child(name).As<RectTransform>()) area->SetSizeDelta({width, height});
  }
}

// Pushes every stored size out again, for callers that changed a whole list.
void UIGrid::Refresh() {
  UpdateColumnsWidth();
  UpdateRowsWidth();
  UpdateRowHeight();
  UpdateTableSize();
  GenerateBorders();
}

void UIGrid::UpdateColumnWidth(float value, int col) {
  // The index is tested first, since the comparison reads the list. An unchanged width skips the
  // rebuilding of the borders.
  if (!Within(col, m_ColumnsWidth.size()) || Maths::Approximately(m_ColumnsWidth[col], value)) return;
  m_ColumnsWidth[col] = value;
  UpdateColumnsWidth();
  UpdateRowsWidth();
  UpdateTableSize();
  GenerateBorders();
}

void UIGrid::UpdateRowHeight(float value, int row) {
  if (!Within(row, m_RowsHeight.size()) || Maths::Approximately(m_RowsHeight[row], value)) return;
  m_RowsHeight[row] = value;
  // This is the overload without arguments, which pushes all heights and not just this one.
  UpdateRowHeight();
  UpdateTableSize();
  GenerateBorders();
}

void UIGrid::ResizeTable(Vector2 newSize) {
  const auto scale = [](std::vector<float>& sizes, float goal) {
    const float sum = Sum(sizes);
    if (sum <= 0 || Maths::Approximately(goal, sum)) return false;
    // Keeps the proportions: widths of 100 and 300 with a goal of 800 become 200 and 600.
    for (float& size : sizes) size = goal * (size / sum);
    return true;
  };
  // Both axes are scaled before the test, so that a change in one does not keep the other from
  // being scaled.
  const bool widths = scale(m_ColumnsWidth, newSize.x);
  const bool heights = scale(m_RowsHeight, newSize.y);
  if (!widths && !heights) return;
  UpdateColumnsWidth();
  UpdateRowsWidth();
  UpdateRowHeight();
  for (const auto* name : {"Content", "Borders"}) {
    // The two areas take the requested size directly. The grid's own rect is not touched here,
    // unlike in UpdateTableSize.
    if (const auto area = Child(name).As<RectTransform>()) area->SetSizeDelta(newSize);
  }
  GenerateBorders();
}

void UIGrid::MakeAllRowsTheSameHeight() {
  // A count of 0 must not reach Even, which divides by it.
  if (m_RowsHeight.empty() || m_Rows == 0) return;
  Even(m_RowsHeight, m_Rows);
  Refresh();
}

void UIGrid::MakeAllColumnsTheSameWidth() {
  if (m_ColumnsWidth.empty() || m_Columns == 0) return;
  Even(m_ColumnsWidth, m_Columns);
  Refresh();
}

Vector2 UIGrid::GetRectSize(const RectTransform& rect) {
  const Rect area = rect.GetRect();
  const Vector2 bottomLeft = area.Min(), topLeft{area.x, area.YMax()}, bottomRight{area.XMax(), area.y};
  // The lengths of the bottom and left edges, that is the width and the height.
  return {(bottomRight - bottomLeft).Magnitude(), (topLeft - bottomLeft).Magnitude()};
}

Handle<TextMesh> UIGrid::GetCell(int row, int column) const {
  // Indices start at 0 and row 0 is the header if there is one. The row is tested first because
  // the second test reads it.
  if (!Within(row, m_Data.size()) || !Within(column, m_Data[row].List.size())) return nullptr;
  return m_Data[row].List[column];
}

void UIGrid::SetText(int row, int column, std::string text) const {
  if (const auto cell = GetCell(row, column)) cell->SetText(std::move(text));
}

Handle<Image> UIGrid::GetCellImage(int row, int column) const {
  const auto text = GetCell(row, column);
  // The image sits on the cell, which is the parent of the text, so a position without a text
  // yields no image either.
  const auto cell = text ? text->GetTransform()->Parent() : nullptr;
  return cell ? cell->GetGameObject()->GetComponent<Image>() : nullptr;
}

void UIGrid::Paint(int row, int column, Color color) const {
  // Leaves the top left cell in whatever colour it has, for each of the repaints below.
  if (m_ExcludeFirstCellColor && row == 0 && column == 0) return;
  if (const auto image = GetCellImage(row, column)) image->SetColor(color);
}

void UIGrid::UpdateColor() const {
  // With a header, row 0 is skipped and keeps the header colour.
  for (int r = m_Header ? 1 : 0; r < m_Rows && Within(r, m_Data.size()); ++r) {
    for (int c = 0; c < static_cast<int>(m_Data[r].List.size()); ++c) Paint(r, c, GetRowColor(r));
  }
}

void UIGrid::UpdateHeaderColor(bool header) const {
  if (m_Data.empty()) return;
  // Lets callers pass true without looking first: a grid without a header is then left alone.
  // False gives row 0 the main colour back.
  if (header && !m_Header) return;
  const Color color = header ? m_HeaderColor : m_MainColor;
  for (int c = 0; c < static_cast<int>(m_Data[0].List.size()); ++c) Paint(0, c, color);
}

void UIGrid::UpdateFirstColumnColor(bool firstColumn) const {
  if (m_Data.empty() || m_Rows <= 0) return;
  // The same rule as for the header: true paints only while the first column is marked, false
  // returns each cell to the colour of its row.
  if (firstColumn && !m_FirstColumn) return;
  for (int r = 0; r < m_Rows && Within(r, m_Data.size()); ++r) {
    Paint(r, 0, firstColumn ? m_FirstColumnColor : GetRowColor(r));
  }
}

void UIGrid::SetMainColor(Color color) {
  if (SameColor(color, m_MainColor)) return;
  m_MainColor = color;
  UpdateColor();
}

void UIGrid::SetSecondaryColor(Color color) {
  if (SameColor(color, m_SecondaryColor)) return;
  m_SecondaryColor = color;
  UpdateColor();
}

void UIGrid::SetHeaderColor(Color color) {
  if (SameColor(color, m_HeaderColor)) return;
  m_HeaderColor = color;
  UpdateHeaderColor(true);
}

void UIGrid::SetFirstColumnColor(Color color) {
  if (SameColor(color, m_FirstColumnColor)) return;
  m_FirstColumnColor = color;
  // Passes the flag itself, so an unmarked column is repainted in its row colours.
  UpdateFirstColumnColor(m_FirstColumn);
}

void UIGrid::SetBorderColor(Color color) {
  if (SameColor(color, m_BorderColor)) return;
  m_BorderColor = color;
  if (const auto lines = Lines()) lines->SetColor(color);
}

void UIGrid::SetStriped(bool striped) {
  if (striped == m_Striped) return;
  m_Striped = striped;
  UpdateColor();
}

// The borders and the text settings stay as they are.
void UIGrid::SetHeader(bool header) {
  if (header == m_Header || m_Rows <= 0 || m_GridRows.empty()) return;
  // Must be set before the repaint, because UpdateHeaderColor(true) does nothing while the flag is
  // off.
  m_Header = header;
  UpdateHeaderColor(header);
}

void UIGrid::SetFirstColumn(bool firstColumn) {
  if (firstColumn == m_FirstColumn || m_Columns <= 0 || m_GridRows.empty()) return;
  m_FirstColumn = firstColumn;
  UpdateFirstColumnColor(firstColumn);
}

void UIGrid::RefreshColor() {
  UpdateHeaderColor(true);
  UpdateColor();
}

void UIGrid::SetTextAutoScale(bool scales) {
  if (scales == m_TextAutoScale) return;
  m_TextAutoScale = scales;
  // Switching it on writes the font sizes from the row heights. Switching it off leaves the sizes
  // last written in place.
  UpdateRowHeight();
}

void UIGrid::SetBorderType(BorderType type) {
  if (type == m_BorderType) return;
  m_BorderType = type;
  GenerateBorders();
}

// The points keep the lengthening of the thickness they were made with.
void UIGrid::SetBorderThickness(float thickness) {
  if (Maths::Approximately(thickness, m_BorderThickness)) return;
  m_BorderThickness = thickness;
  if (const auto lines = Lines()) lines->SetLineThickness(thickness);
}

void UIGrid::RefreshBorder() {
  const auto lines = Lines();
  if (!lines) return;
  // Writes the stored values without comparing, whereas the setters return early when nothing
  // changed.
  lines->SetLineThickness(m_BorderThickness);
  lines->SetColor(m_BorderColor);
  GenerateBorders();
}

void UIGrid::UpgradeToNewDataStructure() {
  int converted = 0;
  for (const auto& row : m_GridRows) {
    if (const auto cells = Cells(row)) converted += UpgradeRow(*cells);
  }
  if (converted == 0) return;
  // The texts have moved one level down, so m_Data is read anew before the sizes are pushed to the
  // new cells.
  RebuildData();
  Refresh();
}

// Each text that is a cell by itself gets a cell of the same place around it.
int UIGrid::UpgradeRow(const Transform& cells) const {
  int converted = 0;
  // Runs backwards. Each text is replaced by a cell at the same index, so the positions still to
  // be visited do not move.
  for (int index = cells.ChildCount() - 1; index >= 0; --index) {
    const auto child = cells.GetChild(index);
    const auto text = child->GetGameObject()->GetComponent<TextMesh>();
    // A child already named as a cell is skipped, which makes a second run convert nothing.
    if (child->Name().starts_with("cell_") || !text) continue;
    const auto rect = child.As<RectTransform>();
    const Vector2 size = rect ? rect->SizeDelta() : Vector2(200, 30);
    const Vector2 position = rect ? rect->AnchoredPosition() : Vector2();
    const Vector2 anchorMin = rect ? rect->AnchorMin() : Vector2();
    const Vector2 anchorMax = rect ? rect->AnchorMax() : Vector2(1, 1);
    const Vector2 pivot = rect ? rect->Pivot() : Vector2(0.5f, 0.5f);
    // Content and look are read before the text is moved, and written back once it sits in its
    // cell.
    const std::string content = text->GetText();
    const Color color = text->GetColor();
    const float fontSize = text->FontSize();
    const auto style = text->GetFontStyle();
    const auto alignment = text->Alignment();

    const auto cell = GameObject::MakeRect(fmt::format("cell_{}", index), cells.GetTransform());
    // The new cell was added at the end; this moves it to the text's place, so the column order
    // holds.
    cell->GetTransform()->SetSiblingIndex(index);
    const auto cellRect = cell->GetRectTransform();
    cellRect->SetAnchors(anchorMin, anchorMax);
    cellRect->SetPivot(pivot);
    cellRect->SetSizeDelta(size);
    cellRect->SetAnchoredPosition(position);
    cell->AddComponent<Image>();

    // The text does not keep its world position. The cell has taken over its placement, and the
    // text is laid out anew inside the cell.
    child->SetParent(cell->GetTransform(), false);
    child->GetGameObject()->SetName("text");
    if (const auto textRect = child.As<RectTransform>()) {
      textRect->SetSizeDelta(size);
      textRect->SetAnchoredPosition({});
      textRect->SetPivot({0.5f, 0.5f});
      textRect->Stretch();
    }
    text->SetText(content);
    text->SetColor(color);
    text->SetFontSize(fontSize);
    text->SetFontStyle(style);
    text->SetAlignment(alignment);
    ++converted;
  }
  return converted;
}

REFLECT_ENUM(BorderType, None, Outline, Horizontal, Vertical, VerticalAndHeader, All)

REFLECT(UIGrid, type) {
  using Self = UIGrid;
  type.Saved("m_MainColor", &Self::m_MainColor);
  type.Saved("m_SecondaryColor", &Self::m_SecondaryColor);
  type.Saved("m_BorderColor", &Self::m_BorderColor);
  type.Saved("m_HeaderColor", &Self::m_HeaderColor);
  type.Saved("m_FirstColumnColor", &Self::m_FirstColumnColor);
  type.Saved("m_ExcludeFirstCellColor", &Self::m_ExcludeFirstCellColor);
  type.Saved("m_ColumnsWidth", &Self::m_ColumnsWidth);
  type.Saved("m_RowsHeight", &Self::m_RowsHeight);
  type.Saved("m_TextAutoScale", &Self::m_TextAutoScale);
  // The handles to texts and rows are saved along with the sizes, so a loaded grid can find its
  // cells without rebuilding.
  type.Saved("m_Data", &Self::m_Data);
  type.Saved("m_Columns", &Self::m_Columns);
  type.Saved("m_Rows", &Self::m_Rows);
  type.Saved("m_HeaderCellProperties", &Self::m_HeaderCellProperties);
  type.Saved("m_BodyCellProperties", &Self::m_BodyCellProperties);
  type.Saved("m_Striped", &Self::m_Striped);
  type.Saved("m_BorderType", &Self::m_BorderType);
  type.Saved("m_BorderThickness", &Self::m_BorderThickness);
  type.Saved("m_Header", &Self::m_Header);
  type.Saved("m_FirstColumn", &Self::m_FirstColumn);
  type.Saved("m_GridRows", &Self::m_GridRows);
  type.StaticField("MAX_ROWS", &Self::MAX_ROWS);
  type.StaticField("MIN_ROWS", &Self::MIN_ROWS);
  type.StaticField("MAX_COL", &Self::MAX_COL);
  type.StaticField("MIN_COL", &Self::MIN_COL);
  type.Method("Init", &Self::Init);
  type.Method("GetCell", &Self::GetCell);
  type.Method("SetText", &Self::SetText);
  type.Method("RefreshHeaderTextProperties", &Self::RefreshHeaderTextProperties);
  type.Method("RefreshBodyTextProperties", &Self::RefreshBodyTextProperties);
  type.Method("GetRectSize", [](const UIGrid&, Handle<RectTransform> rect) {
    // Scripts get width and height as two values, and 0, 0 for a missing rect.
    const Vector2 size = rect ? UIGrid::GetRectSize(*rect) : Vector2();
    return Values{size.x, size.y};
  });
  type.Method("UpdateColumnWidth", &Self::UpdateColumnWidth);
  // The name has two overloads; scripts get the one that sets a single row.
  type.Method("UpdateRowHeight", Overloaded<float, int>(&Self::UpdateRowHeight));
  type.Method("ResizeTable", &Self::ResizeTable);
  type.Method("MakeAllRowsTheSameHeight", &Self::MakeAllRowsTheSameHeight);
  type.Method("MakeAllColumnsTheSameWidth", &Self::MakeAllColumnsTheSameWidth);
  type.Method("UpgradeToNewDataStructure", &Self::UpgradeToNewDataStructure);
  type.Property("MainColor", &Self::MainColor, &Self::SetMainColor);
  type.Property("SecondaryColor", &Self::SecondaryColor, &Self::SetSecondaryColor);
  type.Property("BorderColor", &Self::BorderColor, &Self::SetBorderColor);
  type.Property("FirstColumnColor", &Self::FirstColumnColor, &Self::SetFirstColumnColor);
  type.Property("HeaderColor", &Self::HeaderColor, &Self::SetHeaderColor);
  // A plain field: writing it changes the list alone, and the rects follow at the next update of
  // the widths.
  type.Field("ColumnsWidth", &Self::m_ColumnsWidth);
  type.Property("Columns", &Self::Columns, &Self::SetColumns);
  type.Property("Rows", &Self::Rows, &Self::SetRows);
  type.Property("Striped", &Self::Striped, &Self::SetStriped);
  type.Property("BorderType", &Self::GetBorderType, &Self::SetBorderType);
  type.Property("BorderThickness", &Self::BorderThickness, &Self::SetBorderThickness);
  type.Property("Header", &Self::Header, &Self::SetHeader);
  type.Property("FirstColumn", &Self::FirstColumn, &Self::SetFirstColumn);
  type.Property("HeaderCellProperties", &Self::HeaderCellProperties);
  type.Property("BodyCellProperties", &Self::BodyCellProperties);
}

ZUVI_WIDGET_KIND(UIWidgetType::Grid, UIGrid)

}  // namespace Engine
