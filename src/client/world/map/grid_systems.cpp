/*
 * Converts between grid positions and local or world points. A grid is an origin, an integer
 * offset, cell sizes and two basis vectors, m_LocalRight for columns and m_LocalUp for rows; the
 * derived systems differ in how CalculateBasisVectors sets these two. The conversions read all of
 * these on each call, so the vectors must be set before a result means anything.
 */
#include "client/world/map/grid_systems.h"

#include <climits>
#include <cmath>

#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// What a division by zero leaves, infinite or not a number, reads as the smallest integer.
int FloorOrLeast(float value) { return std::isfinite(value) ? FloorToInt(value) : INT_MIN; }

}  // namespace

Vector3 BaseGridSystem::GridToLocal(int gridX, int gridY) const {
  const auto a = static_cast<float>(gridX + m_GridOffsetX);
  const auto b = static_cast<float>(gridY + m_GridOffsetY);
  // With m_LocalRight (1, 0.5), m_LocalUp (-1, 0.5), cell sizes of 1 and no origin or offset,
  // position (3, 1) gives (3, 1.5) + (-1, 0.5) = (2, 2).
  return m_GridOrigin + m_LocalRight * (a * m_CellSizeX) + m_LocalUp * (b * m_CellSizeY);
}

std::pair<int, int> BaseGridSystem::WorldToGrid(Vector3 worldPosition) const {
  const Vector3 local = GetTransform()->InverseTransformPoint(worldPosition);
  // Inverts GridToLocal for an m_LocalUp of (0, 1, 0), as WallGridSystem sets it: x alone gives
  // the column, and the slope's share is then taken off y. With m_LocalRight (0.8, 0.6) and cell
  // sizes of 1, the point (4.4, 5) gives a = 5.5 and b = 5 - 3.3 = 1.7, so (5, 1). The slope uses
  // a before rounding and before the offset is taken off; either would shift the row.
  const float a = (local.x - m_GridOrigin.x) / (m_LocalRight.x * m_CellSizeX);
  const int gridX = FloorOrLeast(a - static_cast<float>(m_GridOffsetX));
  const float b = (local.y - m_GridOrigin.y - m_CellSizeX * m_LocalRight.y * a) / m_CellSizeY;
  return {gridX, FloorOrLeast(b - static_cast<float>(m_GridOffsetY))};
}

Vector3 BaseGridSystem::GridToWorld(int gridX, int gridY) const {
  const Vector3 p = GetTransform()->TransformPoint(GridToLocal(gridX, gridY));
  // Half of what a step of (1, 1) rises in local y, less 0.25; origin and offset cancel out. A
  // rise of 1 lifts the point by 0.375. It is added to the world y after the transform, and
  // WorldToGrid does not take it off again.
  const float lift = (GridToLocal(1, 1).y - GridToLocal(0, 0).y - 0.25f) * 0.5f;
  return {p.x, p.y + lift, p.z};
}

bool BaseGridSystem::IsValidGridPosition(int gridX, int gridY) const {
  // Both ends count: a width of 10 accepts the 11 positions 0 to 10.
  return gridX >= 0 && gridX <= m_GridWidth && gridY >= 0 && gridY <= m_GridHeight;
}

void BaseGridSystem::SetGridOffset(int offsetX, int offsetY, bool update) {
  m_GridOffsetX = offsetX;
  m_GridOffsetY = offsetY;
  if (update) InitializeGrid();
}

void BaseGridSystem::SetGridSize(int width, int height, bool update) {
  m_GridWidth = width;
  m_GridHeight = height;
  if (update) InitializeGrid();
}

void MapGridSystem::CalculateBasisVectors() {
  // Columns run up to the right and rows up to the left, each by half a tile: a tile of (2, 1)
  // gives (1, 0.5) and (-1, 0.5).
  m_LocalRight = {m_TileSize.x * 0.5f, m_TileSize.y * 0.5f, 0};
  m_LocalUp = {-m_TileSize.x * 0.5f, m_TileSize.y * 0.5f, 0};
}

void WallGridSystem::SetWallDirection(WallDirection direction) {
  m_WallDirection = direction;
  InitializeGrid();
}

void WallGridSystem::CalculateBasisVectors() {
  const float w = m_TileWidth;
  const float h = m_TileHeight;
  Vector3 along;
  switch (m_WallDirection) {
    case WallDirection::NorthWest:
      along = {-w, h, 0};
      break;
    case WallDirection::SouthEast:
      along = {w, -h, 0};
      break;
    case WallDirection::SouthWest:
      along = {-w, -h, 0};
      break;
    // Takes NorthEast and any value without a case of its own.
    default:
      along = {w, h, 0};
      break;
  }
  const float length = along.Magnitude();
  // Scaled to length 1, so that m_CellSizeX alone sets the spacing along the wall: width 4 and
  // height 3 give (0.8, 0.6). A tile of no size gives a zero vector instead of a division by zero,
  // and WorldToGrid then returns INT_MIN for both numbers.
  m_LocalRight = length > 1e-5f ? along / length : Vector3();
  m_LocalUp = {0, 1, 0};
}

REFLECT_OPEN_ENUM(WallDirection, NorthEast, NorthWest, SouthEast, SouthWest)

REFLECT(BaseGridSystem, type) {
  using Self = BaseGridSystem;
  type.Saved("m_GridWidth", &Self::m_GridWidth);
  type.Saved("m_GridHeight", &Self::m_GridHeight);
  type.Saved("m_CellSizeX", &Self::m_CellSizeX);
  type.Saved("m_CellSizeY", &Self::m_CellSizeY);
  type.Saved("m_GridOffsetX", &Self::m_GridOffsetX);
  type.Saved("m_GridOffsetY", &Self::m_GridOffsetY);
  type.Saved("m_GridOrigin", &Self::m_GridOrigin);
  type.Property("Width", &Self::Width);
  type.Property("Height", &Self::Height);
  type.Property("Origin", &Self::Origin);
  type.Method("InitializeGrid", &Self::InitializeGrid);
  type.Method("GridToLocal", &Self::GridToLocal);
  type.Method("WorldToGrid", &Self::WorldToGrid);
  type.Method("GridToWorld", &Self::GridToWorld);
  type.Method("IsValidGridPosition", &Self::IsValidGridPosition);
  type.Method("SetGridOffset", &Self::SetGridOffset);
  type.Method("SetGridSize", &Self::SetGridSize);
  type.Method("SetGridOrigin", &Self::SetGridOrigin);
}

REFLECT(MapGridSystem, type) {
  type.Saved("m_TileSize", &MapGridSystem::m_TileSize);
  type.Saved("m_TileDiagonal", &MapGridSystem::m_TileDiagonal);
  type.Method("GetTileSize", &MapGridSystem::GetTileSize);
  type.Method("GetTileDiagonal", &MapGridSystem::GetTileDiagonal);
}

REFLECT(WallGridSystem, type) {
  type.Saved("m_WallDirection", &WallGridSystem::m_WallDirection);
  type.Saved("m_TileWidth", &WallGridSystem::m_TileWidth);
  type.Saved("m_TileHeight", &WallGridSystem::m_TileHeight);
  type.Method("SetWallDirection", &WallGridSystem::SetWallDirection);
  type.Method("GetWallDirection", &WallGridSystem::GetWallDirection);
}

}  // namespace GamePlay
