#pragma once

#include "runtime/core/maths/color.h"
#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class LineRenderer;
class Material;
class SortingGroup;
class Tilemap;
}  // namespace Runtime

namespace GamePlay {

class BaseGridSystem;
enum class WallDirection;

// Draws the cell lines of a grid as two zig-zag strips, one for all the lines of each axis, under a child root with a
// sorting group of its own, so that a grid of any size costs two line renderers.
class GridRendererBase : public Runtime::Behaviour {
 public:
  int GridOffsetX() const { return m_GridOffsetX; }
  int GridOffsetY() const { return m_GridOffsetY; }
  int GridSizeX() const { return m_GridSizeX; }
  int GridSizeY() const { return m_GridSizeY; }
  bool ShowGrid() const { return m_ShowGrid; }
  int SortingOrderOfLines() const { return m_SortingOrder; }
  Runtime::Handle<Runtime::SortingGroup> RootGroup() const { return m_SortingGroup; }
  Runtime::Handle<Runtime::LineRenderer> VerticalLines() const { return m_VerticalGridRenderer; }
  Runtime::Handle<Runtime::LineRenderer> HorizontalLines() const { return m_HorizontalGridRenderer; }

  Runtime::Handle<Runtime::LineRenderer> CreateLineRenderer(const std::string& name, Runtime::Color color, float width,
                                                            int sortingOrder, const std::string& sortingLayerName);
  void UpdateGridLines() { CreateGridLines(); }
  virtual void CreateGridLines() {}
  virtual void ClearGridLines();
  virtual void SetSortingOrder(int order);
  void SetSortingLayer(const std::string& layerName);
  void SetGridStep(int x, int y);
  virtual void SetGridSize(int width, int height, bool update);
  virtual void SetGridOffset(int offsetX, int offsetY, bool update);
  virtual void UpdateGridVisibility();
  void StopDraw() { SetShowGrid(false); }
  void ToggleGrid() { SetShowGrid(!m_ShowGrid); }
  virtual void SetShowGrid(bool show);
  void DisposeGridVisuals();

 protected:
  GridRendererBase() = default;
  void Awake() override;
  void OnDestroy() override { DisposeGridVisuals(); }
  // Joins the segments into one strip, each second one reversed.
  static void SetStrip(Runtime::LineRenderer& strip, const std::vector<Runtime::Vector3>& points);

  bool m_AutoRender = true;
  float m_LineWidth = 0.02f;
  Runtime::Color m_Color{0, 1, 0, 1};
  Runtime::Handle<Runtime::Material> m_Material;
  int m_SortingOrder = 200;
  int m_GridStepX = 1;
  int m_GridStepY = 1;
  int m_GridSizeX = 126;
  int m_GridSizeY = 81;
  int m_GridOffsetX = 0;
  int m_GridOffsetY = 0;
  bool m_ShowGrid = true;

  Runtime::Handle<Runtime::GameObject> m_Root;
  Runtime::Handle<Runtime::SortingGroup> m_SortingGroup;
  Runtime::Handle<Runtime::LineRenderer> m_VerticalGridRenderer;
  Runtime::Handle<Runtime::LineRenderer> m_HorizontalGridRenderer;

 private:
  REFLECTED(GridRendererBase);
};

// The lines of a grid system on its object or above, which scripts place and drive.
class GridRenderer final : public GridRendererBase {
 public:
  Runtime::Handle<BaseGridSystem> GridSystem() const { return m_GridSystem; }

  void CreateGridLines() override;
  void SetOffset(float offsetX, float offsetY);
  void SetGridSize(int width, int height, bool update) override;
  void SetGridOffset(int offsetX, int offsetY, bool update) override;
  void SetWallDirection(WallDirection direction, bool update);
  std::pair<int, int> WorldToGrid(Runtime::Vector3 worldPosition) const;
  Runtime::Vector3 GridToWorld(int x, int y) const;
  Runtime::Vector3 GridToScreen(int x, int y) const;
  void Release();

 protected:
  void Awake() override;

 private:
  REFLECTED(GridRenderer);

  Runtime::Handle<BaseGridSystem> m_GridSystem;
};

// The grid of a zone's tilemap, one line in every grid step of the map's settings, with an optional outline.
class MapGridRenderer final : public GridRendererBase {
 public:
  Runtime::Handle<Runtime::LineRenderer> BoundsLines() const { return m_BoundsLineRenderer; }
  bool ShowBounds() const { return m_ShowBounds; }

  void CreateGridLines() override;
  void ClearGridLines() override;
  void SetSortingOrder(int order) override;
  void UpdateGridVisibility() override;
  void SetShowGrid(bool show) override;
  void SetShowBounds(bool show);
  void GenerateBounds();

 protected:
  void Awake() override;

 private:
  REFLECTED(MapGridRenderer);

  Runtime::Vector3 CornerOf(int x, int y) const;

  Runtime::Color m_BoundsColor{0, 0, 1, 1};
  float m_BoundsLineWidth = 0.1f;
  bool m_ShowBounds = false;
  Runtime::Handle<Runtime::Tilemap> m_Tilemap;
  Runtime::Handle<Runtime::LineRenderer> m_BoundsLineRenderer;
  // A redraw that came while the grid was hidden, to be done when it shows.
  bool m_RedrawPending = false;
};

}  // namespace GamePlay
