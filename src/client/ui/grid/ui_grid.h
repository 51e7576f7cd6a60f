#pragma once

#include <string>
#include <vector>

#include "client/foundation/list_wrapper.h"
#include "runtime/core/maths/color.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Image;
class RectTransform;
class TextMesh;
}  // namespace Runtime

namespace Engine {

class TextProperties;
class UILineRenderer;

// Which border lines a grid draws.
enum class BorderType { None, Outline, Horizontal, Vertical, VerticalAndHeader, All };

// A table of text cells, rows by columns, every one an object: a coloured background per cell, an optional header row
// and first-column colour, striped rows and border lines. The column widths and row heights decide the layout, and
// every change of them resizes the cells, the rows, the content and the border area. Under the grid's object it
// keeps "Content", with one "row"+i per row, each with its "cells", and "Borders", with the line graphic.
class UIGrid final : public Runtime::Behaviour {
 public:
  static inline int MAX_ROWS = 20;
  static inline int MIN_ROWS = 1;
  static inline int MAX_COL = 20;
  static inline int MIN_COL = 1;

  // Closer than this, two colours are the same to a setter.
  static bool SameColor(Runtime::Color a, Runtime::Color b);

  void Init();
  // None outside the table.
  Runtime::Handle<Runtime::TextMesh> GetCell(int row, int column) const;
  void SetText(int row, int column, std::string text) const;
  Runtime::Handle<Runtime::Image> GetCellImage(int row, int column) const;
  void RefreshHeaderTextProperties() const {}
  void RefreshBodyTextProperties() const {}
  // Of an unrotated rect: its width and height.
  static Runtime::Vector2 GetRectSize(const Runtime::RectTransform& rect);
  void UpdateColumnWidth(float value, int col);
  void UpdateRowHeight(float value, int row);
  void ResizeTable(Runtime::Vector2 newSize);
  void MakeAllRowsTheSameHeight();
  void MakeAllColumnsTheSameWidth();
  void UpgradeToNewDataStructure();

  Runtime::Color MainColor() const { return m_MainColor; }
  void SetMainColor(Runtime::Color color);
  Runtime::Color SecondaryColor() const { return m_SecondaryColor; }
  void SetSecondaryColor(Runtime::Color color);
  Runtime::Color BorderColor() const { return m_BorderColor; }
  void SetBorderColor(Runtime::Color color);
  Runtime::Color FirstColumnColor() const { return m_FirstColumnColor; }
  void SetFirstColumnColor(Runtime::Color color);
  Runtime::Color HeaderColor() const { return m_HeaderColor; }
  void SetHeaderColor(Runtime::Color color);
  std::vector<float>& ColumnsWidth() { return m_ColumnsWidth; }
  void SetColumnsWidth(std::vector<float> widths) { m_ColumnsWidth = std::move(widths); }
  const std::vector<float>& RowsHeight() const { return m_RowsHeight; }
  int Columns() const { return m_Columns; }
  void SetColumns(int value);
  int Rows() const { return m_Rows; }
  void SetRows(int value);
  bool Striped() const { return m_Striped; }
  void SetStriped(bool striped);
  BorderType GetBorderType() const { return m_BorderType; }
  void SetBorderType(BorderType type);
  float BorderThickness() const { return m_BorderThickness; }
  void SetBorderThickness(float thickness);
  bool Header() const { return m_Header; }
  void SetHeader(bool header);
  bool FirstColumn() const { return m_FirstColumn; }
  void SetFirstColumn(bool firstColumn);
  bool TextAutoScale() const { return m_TextAutoScale; }
  void SetTextAutoScale(bool scales);
  Runtime::Handle<TextProperties> HeaderCellProperties() const { return m_HeaderCellProperties; }
  Runtime::Handle<TextProperties> BodyCellProperties() const { return m_BodyCellProperties; }
  const std::vector<Runtime::Handle<Runtime::GameObject>>& GridRows() const { return m_GridRows; }

  void Refresh();
  void RefreshBorder();
  void RefreshColor();
  Runtime::Color GetRowColor(int n) const;
  void UpdateRowHeight();
  void UpdateColumnsWidth() const;
  void UpdateRowsWidth() const;
  void UpdateTableSize() const;
  void UpdateColor() const;
  void UpdateHeaderColor(bool header) const;
  void UpdateFirstColumnColor(bool firstColumn) const;
  void GenerateRows(int rowNumber);
  void GenerateColumns(int columnNumber);
  void GenerateRow(const std::string& name, int n);
  Runtime::Handle<Runtime::TextMesh> GenerateColumnInRow(const std::string& name,
                                                         const Runtime::Handle<Runtime::GameObject>& row, int rowN,
                                                         int columnN);
  void GenerateColumnInAllRows(const std::string& name, int columnN);

  // The border lines (see ui_grid_borders.cpp).
  void GenerateBorders() const;
  void GenerateOuterBorder() const;
  void GenerateHorizontalBorders(bool concatenate, bool extended) const;
  void GenerateVerticalBorders(bool concatenate) const;
  void GenerateHeaderBorder(bool concatenate) const;

 protected:
  void Awake() override { RebuildData(); }

 private:
  REFLECTED(UIGrid);

  Runtime::Handle<Runtime::Transform> Child(std::string_view name) const;
  Runtime::Handle<UILineRenderer> Lines() const;
  void RebuildData();
  void Paint(int row, int column, Runtime::Color color) const;
  void SetLines(std::vector<Runtime::Vector2> points, bool concatenate) const;
  int UpgradeRow(const Runtime::Transform& cells) const;

  Runtime::Color m_MainColor{0, 0, 0, 0};
  Runtime::Color m_SecondaryColor{0, 0, 0, 0};
  Runtime::Color m_BorderColor = Runtime::Color::Black();
  Runtime::Color m_HeaderColor{0, 0, 0, 0};
  Runtime::Color m_FirstColumnColor = Runtime::Color::White();
  bool m_ExcludeFirstCellColor = true;
  std::vector<float> m_ColumnsWidth;
  std::vector<float> m_RowsHeight;
  bool m_TextAutoScale = false;
  std::vector<TextMeshList> m_Data;
  int m_Columns = 0;
  int m_Rows = 0;
  Runtime::Handle<TextProperties> m_HeaderCellProperties;
  Runtime::Handle<TextProperties> m_BodyCellProperties;
  bool m_Striped = false;
  BorderType m_BorderType = BorderType::None;
  float m_BorderThickness = 0;
  bool m_Header = false;
  bool m_FirstColumn = false;
  std::vector<Runtime::Handle<Runtime::GameObject>> m_GridRows;
};

}  // namespace Engine
