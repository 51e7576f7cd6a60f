#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/foundation/data_types.h"
#include "client/world/map/grid_systems.h"

namespace GamePlay {

enum class ResourceType {
  None = 0,
  Furniture = 1,
  Plant = 2,
  TreasureBox = 3,
  Decoration = 4,
  Adornment = 5,
  Field = 6,
  FunctionBuilding = 7,
  Producer = 8,
  Block = 9,
  Collider = 10,
  ResourceGroup = 11,
  Cloud = 12,
  NPC = 13,
  Grass = 14,
  Sand = 15,
  Stone = 16
};
enum class ResourceDisplayType {
  Default = 0,
  Surface = 100,
  Building = 200,
  Water = 300,
  Floor = 400,
  Fence = 500,
  Wall = 600,
  WallDeco = 700
};
enum class TerrainColliderLayer { None = 0, Stone = 1, Grass = 2, Sand = 3, Cloud = 4 };
enum class SurfaceLogicType { None = 0, Block = 1 };
enum class SurfaceType { Single = 0, Random = 1, Grid4 = 2 };
// The asset categories of map pieces, each with the folder of its bundles.
enum class ResLayer { Surface = 0, Terrain = 1, Zone = 2 };

struct ResLayerInfo {
  std::string ABPath;
};

namespace ResLayerExtend {

std::optional<ResLayerInfo> GetInfo(ResLayer type);
// Throws for a value without a category.
std::string GetABCategory(ResLayer type);
// Throws for a category that no value carries.
ResLayer ToResLayer(std::string_view category);

}  // namespace ResLayerExtend

// A placeable resource of the home map as authoring data: where it comes from, its kind, footprints and offsets. It
// reads and writes JSON by field name; `Changed` and `Species` are not written.
class ResourceData {
 public:
  ResourceData() = default;
  ResourceData(std::string ab, std::string resName, std::string type);
  virtual ~ResourceData() = default;

  // A record of the same class with the defaults, and the fields that make the resource copied over.
  std::shared_ptr<ResourceData> Clone() const;
  ResourceType Species() const;

  void SetOffset(DataTypes::Vector2 value);
  void SetOffsetRotated(DataTypes::Vector2 value);
  void SetUIOffset(DataTypes::Vector2 value);
  // Centred on the cell: a width of 1 or 2 starts at 0, 3 or 4 at -1, and so on.
  void SetLogic(int width, int height);
  void SetPlace(int width, int height);
  void SetPlaceUp(int width, int height);
  void SetBottomRect(int width, int height);
  void SetBottom(std::optional<std::string> value);

  std::optional<std::string> ResourceName;
  std::optional<std::string> AbName;
  std::optional<std::string> ResourceType;
  GamePlay::ResLayer ResLayer = GamePlay::ResLayer::Surface;
  ResourceDisplayType DisplayType = ResourceDisplayType::Default;
  DataTypes::Vector2 Offset;
  DataTypes::Vector2 OffsetRotated;
  DataTypes::Vector2 UIOffset;
  DataTypes::RectInt Place{0, 0, 1, 1};
  DataTypes::RectInt Logic{-1, -1, 3, 3};
  DataTypes::RectInt BottomRect{0, 0, 1, 1};
  DataTypes::Vector2 Scale{1, 1};
  bool Attachable = false;
  DataTypes::RectInt PlaceUp{0, 0, 1, 1};
  DataTypes::Vector2 UpOffset;
  DataTypes::Vector2 UpOffsetRotated;
  WallDirection Direction = WallDirection::NorthEast;
  std::optional<std::string> Bottom;
  bool IsSpine = false;
  bool Changed = false;

 protected:
  virtual std::shared_ptr<ResourceData> MakeEmpty() const { return std::make_shared<ResourceData>(); }

 private:
  // Marks the record changed when `value` differs from what `slot` holds.
  template <class T>
  void Assign(T& slot, const T& value);
  void SetCentred(DataTypes::RectInt& slot, int width, int height);
};

class TerrainResourceData final : public ResourceData {
 public:
  TerrainResourceData() = default;
  TerrainResourceData(std::string ab, std::string resName, std::string type);

  TerrainColliderLayer Layer = TerrainColliderLayer::None;

 protected:
  std::shared_ptr<ResourceData> MakeEmpty() const override { return std::make_shared<TerrainResourceData>(); }
};

class SurfaceResourceData final : public ResourceData {
 public:
  SurfaceResourceData() = default;
  SurfaceResourceData(std::string ab, std::string resName, std::string type)
      : ResourceData(std::move(ab), std::move(resName), std::move(type)) {}

  GamePlay::SurfaceType SurfaceType() const;

  int SurfaceCount = 0;
  std::vector<std::string> RandomNames;
  SurfaceLogicType LogicType = SurfaceLogicType::None;

 protected:
  std::shared_ptr<ResourceData> MakeEmpty() const override { return std::make_shared<SurfaceResourceData>(); }
};

}  // namespace GamePlay
