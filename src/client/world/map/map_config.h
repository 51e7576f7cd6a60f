#pragma once

#include <climits>
#include <string>

#include "client/foundation/singleton.h"

namespace GamePlay {

enum class GridDisplayMode { Custom = 0, EveryCell = 1, EveryTwoCells = 2, EveryThreeCells = 3 };

// How densely the map's grid lines are drawn, and the vertical offsets of the surfaces that go with it. One for the
// process.
class MapConfig final : public Engine::Singleton<MapConfig> {
 public:
  GridDisplayMode DisplayMode() const { return m_DisplayMode; }
  void SetDisplayMode(GridDisplayMode mode) { m_DisplayMode = mode; }
  void SetGridDisplayMode(GridDisplayMode mode, int customStep);
  // Cells between two lines. A custom step is answered as it was set, even below 1.
  int GetGridStep() const;
  // The step of the footprints, which need at least one cell to a tile.
  int GetTileStep() const { return std::max(GetGridStep(), 1); }
  float SurfaceParentOffsetY() const;
  float SurfaceResObjOffsetY() const;

 private:
  friend Singleton;
  MapConfig() = default;

  GridDisplayMode m_DisplayMode = GridDisplayMode::EveryTwoCells;
  int m_CustomGridStep = 1;
};

// The floor materials, with the name of their resource, whether they block, and the sorting order they declare.
enum class SurfaceMaterialType { Common = 0, Sand = 1, Shallow = 2, Magma = 3 };

namespace SurfaceMaterialTypeExtend {

// The smallest integer: no sorting order of its own.
inline constexpr int kNoSortingOrder = INT_MIN;

// The first material whose name equals `resName` in any case; Common when none does.
SurfaceMaterialType GetSurfaceMaterialType(std::string_view resName);
std::string GetDefaultResourceName(SurfaceMaterialType type);
bool IsBlock(SurfaceMaterialType type);
int GetDefaultSortingOrder(SurfaceMaterialType type);

}  // namespace SurfaceMaterialTypeExtend
}  // namespace GamePlay
