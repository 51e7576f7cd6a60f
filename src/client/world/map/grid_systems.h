#pragma once

#include <utility>

#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace GamePlay {

enum class WallDirection { NorthEast = 0, NorthWest = 1, SouthEast = 2, SouthWest = 3 };

// A skewed two-dimensional grid in the local space of its object: an origin, two basis vectors, a length factor for
// each, and an offset added to every cell. The floor and the walls are its two kinds.
class BaseGridSystem : public Runtime::Behaviour {
 public:
  int Width() const { return m_GridWidth; }
  int Height() const { return m_GridHeight; }
  Runtime::Vector3 Origin() const { return m_GridOrigin; }
  Runtime::Vector3 LocalRight() const { return m_LocalRight; }
  Runtime::Vector3 LocalUp() const { return m_LocalUp; }

  virtual void InitializeGrid() { CalculateBasisVectors(); }
  virtual Runtime::Vector3 GridToLocal(int gridX, int gridY) const;
  // Exact only for an up vector of (0, 1, 0), as the walls have. A division by zero gives the smallest integer.
  virtual std::pair<int, int> WorldToGrid(Runtime::Vector3 worldPosition) const;
  virtual Runtime::Vector3 GridToWorld(int gridX, int gridY) const;
  // Both upper limits are inside.
  virtual bool IsValidGridPosition(int gridX, int gridY) const;
  virtual void SetGridOffset(int offsetX, int offsetY, bool update);
  virtual void SetGridSize(int width, int height, bool update);
  void SetGridOrigin(Runtime::Vector3 gridOrigin) { m_GridOrigin = gridOrigin; }

 protected:
  BaseGridSystem() = default;
  void Awake() override { InitializeGrid(); }
  virtual void CalculateBasisVectors() = 0;

  int m_GridWidth = 24;
  int m_GridHeight = 10;
  float m_CellSizeX = 0.56f;
  float m_CellSizeY = 0.56f;
  int m_GridOffsetX = -2;
  int m_GridOffsetY = 0;
  Runtime::Vector3 m_GridOrigin;
  Runtime::Vector3 m_LocalRight;
  Runtime::Vector3 m_LocalUp;

 private:
  REFLECTED(BaseGridSystem);
};

// The floor's grid, on the isometric basis of its tile size.
class MapGridSystem final : public BaseGridSystem {
 public:
  Runtime::Vector2 GetTileSize() const { return m_TileSize; }
  float GetTileDiagonal() const { return m_TileDiagonal; }

 protected:
  void CalculateBasisVectors() override;

 private:
  REFLECTED(MapGridSystem);

  Runtime::Vector2 m_TileSize{100, 50};
  float m_TileDiagonal = 55.915f;
};

// A wall's grid: along the wall in one of four directions, and straight up.
class WallGridSystem final : public BaseGridSystem {
 public:
  void SetWallDirection(WallDirection direction);
  WallDirection GetWallDirection() const { return m_WallDirection; }

 protected:
  void CalculateBasisVectors() override;

 private:
  REFLECTED(WallGridSystem);

  WallDirection m_WallDirection = WallDirection::NorthEast;
  float m_TileWidth = 1;
  float m_TileHeight = 0.5f;
};

}  // namespace GamePlay
