#pragma once

#include "runtime/core/maths/vector.h"

namespace GamePlay {

// The shape of the map's isometric diamonds, twice as wide as high: in pixels of a tile drawn in the UI, and in world
// units of the map, where one grid step moves half a tile across and a quarter of one up.
namespace IsometricTile {

inline constexpr float TileWidth = 100;
inline constexpr float TileHeight = 50;
inline constexpr float TileDiagonal = 55.915f;
inline constexpr float LeftTopDeg = 206.565f;
inline constexpr float RightTopDeg = 333.435f;
inline constexpr float LeftBottomDeg = 153.435f;
inline constexpr float RightBottomDeg = 26.565f;
inline constexpr float WorldTileWidth = 1;
inline constexpr float WorldTileHeight = 0.5f;
inline constexpr float GridDeltaX = 0.5f;
inline constexpr float GridDeltaY = 0.25f;
inline constexpr float UiGridDeltaX = 50;
inline constexpr float UiGridDeltaY = 25;
inline constexpr float HalfCellCenterOffset = 0.5f;
inline constexpr float WallGridOriginOffsetY = -0.25f;
inline constexpr float BottomGridArrowExtend = 0.75f;
inline constexpr Runtime::Vector2 TileSize{TileWidth, TileHeight};

}  // namespace IsometricTile

// From grid steps to local positions on the map.
struct IsometricGrid {
  static Runtime::Vector2 ToLocal(int gridX, int gridY) {
    return {static_cast<float>(gridX - gridY) * IsometricTile::GridDeltaX,
            static_cast<float>(gridX + gridY) * IsometricTile::GridDeltaY};
  }
  static Runtime::Vector3 ToLocalV3(int gridX, int gridY) { return {ToLocal(gridX, gridY), 0}; }
  static Runtime::Vector2 ToUiLocal(int gridX, int gridY, float scale) {
    return {static_cast<float>(gridX - gridY) * IsometricTile::UiGridDeltaX * scale,
            static_cast<float>(gridX + gridY) * IsometricTile::UiGridDeltaY * scale};
  }
  static Runtime::Vector2 AxesToLocal(float axisX, float axisY) {
    return {axisX * IsometricTile::GridDeltaX - axisY * IsometricTile::GridDeltaX,
            axisX * IsometricTile::GridDeltaY + axisY * IsometricTile::GridDeltaY};
  }
};

}  // namespace GamePlay
