#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/render/tilemaps/tile.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Tilemap;
}

namespace GamePlay {

enum class TileLayer { Base = 0, Up = 1, Deco = 2 };

// The pattern index of each cell of a surface tilemap, which the surface tiles read while it asks them for their cells.
// A registry from tilemap to layer lets a tile, which sees only the tilemap, find it without a search.
class SurfaceLayer final : public Runtime::Behaviour {
 public:
  static Runtime::Handle<SurfaceLayer> GetSurfaceLayer(Runtime::Handle<Runtime::Tilemap> tilemap);
  static void RegisterTilemap(Runtime::Handle<Runtime::Tilemap> tilemap);
  // From the grid that contains the tilemap: every active layer below it.
  static void RebuildLayerDict(Runtime::Handle<Runtime::Tilemap> tilemap);
  static void ResetSurfaceLayer();
  // Every layer under the grid above the object named "Surface". Throws for a tilemap that two layers claim.
  static void GetAllLayers(std::vector<Runtime::Handle<SurfaceLayer>>& layerList);
  static int GetPatternIndex(Runtime::Handle<Runtime::Tilemap> tilemap, Runtime::Vector3Int cell);
  static void SetPatternIndex(Runtime::Handle<Runtime::Tilemap> tilemap, Runtime::Vector3Int cell, int value);
  static void ClearPatternIndex(Runtime::Handle<Runtime::Tilemap> tilemap, Runtime::Vector3Int cell);

  Runtime::Handle<Runtime::Tilemap> Tilemap();
  int RenderingIndex() const { return m_RenderingLayer; }
  void SetRenderingIndex(int index) { m_RenderingLayer = index; }
  int GetPatternValue(Runtime::Vector3Int cell) const;
  void SetPatternValue(Runtime::Vector3Int cell, int value);
  void ClearPatternValue(Runtime::Vector3Int cell);
  void ClearPatternDataInAxisAlignedBox(int ox, int oy, int w, int h, int minCellZ, int maxCellZ);
  // Asks every tile of the tilemap for its cells again.
  void RefreshData();
  // Clears the tilemap and the table, and empties the registry.
  void ClearData();
  int CompareTo(const SurfaceLayer& other) const {
    return (m_RenderingLayer > other.m_RenderingLayer) - (m_RenderingLayer < other.m_RenderingLayer);
  }
  int PatternCount() const { return static_cast<int>(m_PatternKeys.size()); }

 private:
  REFLECTED(SurfaceLayer);

  // The parallel lists are the saved form; the index beside them finds a cell at once.
  const std::map<Runtime::Vector3Int, size_t>& Index() const;

  Runtime::Handle<Runtime::Tilemap> m_Tilemap;
  int m_RenderingLayer = 0;
  std::vector<Runtime::Vector3Int> m_PatternKeys;
  std::vector<int> m_PatternValues;
  mutable std::map<Runtime::Vector3Int, size_t> m_Index;
  mutable bool m_Indexed = false;
};

// A variant of a pattern: one of its sprites, chosen at random.
struct RandomData {
  int patternIndex = 0;
  std::vector<Runtime::Handle<Runtime::Sprite>> sprites;
};

// A floor tile whose sprite depends on the cell's pattern index, with a chance of a random variant.
class SurfaceTile final : public Runtime::TileBase {
 public:
  void GetTileData(Runtime::Vector3Int cell, const Runtime::Tilemap& tilemap, Runtime::TileData& data) const override;
  // The caller checks the range.
  Runtime::Handle<Runtime::TileBase> GetTile(int idx) const { return Tiles.at(idx); }
  int CompareTo(const SurfaceTile& other) const {
    return (m_TileLayer > other.m_TileLayer) - (m_TileLayer < other.m_TileLayer);
  }

  bool m_EnableBrush = true;
  std::string m_Description;
  TileLayer m_TileLayer = TileLayer::Base;
  int m_RenderingLayer = 0;
  Runtime::Color m_Color = Runtime::Color::White();
  std::vector<Runtime::Handle<Runtime::Sprite>> m_Sprites;
  float m_RandomChance = 0.2f;
  std::vector<RandomData> m_RandomData;
  std::vector<Runtime::Handle<Runtime::TileBase>> Tiles;

 private:
  REFLECTED(SurfaceTile);

  Runtime::Handle<Runtime::Sprite> ChooseSprite(int index, Runtime::Vector3Int cell) const;
};

// A floor tile of one fixed sprite.
class TerrainTile final : public Runtime::TileBase {
 public:
  void GetTileData(Runtime::Vector3Int cell, const Runtime::Tilemap& tilemap, Runtime::TileData& data) const override;

  Runtime::Handle<Runtime::Sprite> Sprite;
  Runtime::TileColliderType ColliderType = Runtime::TileColliderType::Sprite;
  std::string Layer;

 private:
  REFLECTED(TerrainTile);
};

// A reference to a terrain asset.
struct TerrainTileData {
  TerrainTileData() = default;
  TerrainTileData(std::string guid, std::string layer) : Guid(std::move(guid)), Layer(std::move(layer)) {}

  std::string Guid;
  std::string Layer;
  std::string AssetFile;
};

}  // namespace GamePlay
