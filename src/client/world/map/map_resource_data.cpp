/*
 * Implements the authoring records for map resources and the mapping between asset layers and
 * bundle folders. Setters write through Assign or SetCentred, which raise Changed when a value
 * really differs, while direct writes to the public fields leave it alone. The kind of a resource
 * is stored as text and turned into an enum on demand by Species, from which a terrain record
 * picks its collider layer when it is built. The reflection tables at the end decide which fields
 * are saved.
 */
#include "client/world/map/map_resource_data.h"

#include <array>

#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

namespace ResLayerExtend {
namespace {

// One table serves both directions, so the two lookups can't disagree. Zone maps to "tile", not to
// its own name. A new enumerator needs a row here and a larger array size.
constexpr std::array<std::pair<ResLayer, std::string_view>, 3> kCategories{
    {{ResLayer::Surface, "surface"}, {ResLayer::Terrain, "terrain"}, {ResLayer::Zone, "tile"}}};

}  // namespace

// Returns nullopt for a value without a row, for instance a number cast to the enum; GetABCategory
// turns that into an exception.
std::optional<ResLayerInfo> GetInfo(ResLayer type) {
  for (const auto& [layer, path] : kCategories) {
    if (layer == type) return ResLayerInfo{std::string(path)};
  }
  return std::nullopt;
}

std::string GetABCategory(ResLayer type) {
  const auto info = GetInfo(type);
  if (!info) {
    throw Error("ResLayer.{} has no matching abPath, add it to the enum attribute", static_cast<int>(type));
  }
  return info->ABPath;
}

// The comparison is exact: "tile" gives Zone, while "Tile" or "zone" throws.
ResLayer ToResLayer(std::string_view category) {
  for (const auto& [layer, path] : kCategories) {
    if (path == category) return layer;
  }
  throw Error("ResLayer has no matching abPath: {}", category);
}

}  // namespace ResLayerExtend

namespace {

// -(n - 1) / 2 for an odd n, 1 - n / 2 for an even one.
int CentredStart(int size) { return size % 2 != 0 ? -(size - 1) / 2 : 1 - size / 2; }

}  // namespace

// The bundle name comes first and the resource name second. All three are strings, so swapped
// arguments would compile unnoticed.
ResourceData::ResourceData(std::string ab, std::string resName, std::string type)
    : ResourceName(std::move(resName)), AbName(std::move(ab)), ResourceType(std::move(type)) {}

ResourceType ResourceData::Species() const {
  // Inside the class the text member ResourceType hides the enum of that name, hence the
  // GamePlay:: prefix. A missing or unknown kind gives None instead of an error.
  if (!ResourceType) return GamePlay::ResourceType::None;
  return ParseEnum<GamePlay::ResourceType>(*ResourceType).value_or(GamePlay::ResourceType::None);
}

std::shared_ptr<ResourceData> ResourceData::Clone() const {
  // MakeEmpty is virtual, so a terrain or surface record yields its own class. Fields not listed
  // below keep their defaults: DisplayType, Attachable, PlaceUp, the two Up offsets, Direction and
  // the fields added by subclasses. Changed starts as false.
  auto copy = MakeEmpty();
  copy->ResourceName = ResourceName;
  copy->AbName = AbName;
  copy->ResourceType = ResourceType;
  copy->Offset = Offset;
  copy->OffsetRotated = OffsetRotated;
  copy->UIOffset = UIOffset;
  copy->Place = Place;
  copy->Logic = Logic;
  copy->BottomRect = BottomRect;
  copy->Bottom = Bottom;
  copy->IsSpine = IsSpine;
  copy->Scale = Scale;
  copy->ResLayer = ResLayer;
  return copy;
}

template <class T>
void ResourceData::Assign(T& slot, const T& value) {
  // The flag is only ever raised here: setting an equal value leaves it as it was, and setting the
  // old value back does not lower it. T needs nothing but == and assignment.
  if (!(slot == value)) Changed = true;
  slot = value;
}

void ResourceData::SetOffset(DataTypes::Vector2 value) { Assign(Offset, value); }
void ResourceData::SetOffsetRotated(DataTypes::Vector2 value) { Assign(OffsetRotated, value); }
void ResourceData::SetUIOffset(DataTypes::Vector2 value) { Assign(UIOffset, value); }

void ResourceData::SetCentred(DataTypes::RectInt& slot, int width, int height) {
  // The whole rectangle is compared, so a slot with the right size but another start also counts
  // as changed. SetLogic(3, 3) produces (-1, -1, 3, 3), the default of Logic, and so leaves a
  // fresh record unchanged.
  Assign(slot, DataTypes::RectInt(CentredStart(width), CentredStart(height), width, height));
}

void ResourceData::SetLogic(int width, int height) { SetCentred(Logic, width, height); }
void ResourceData::SetPlace(int width, int height) { SetCentred(Place, width, height); }
void ResourceData::SetPlaceUp(int width, int height) { SetCentred(PlaceUp, width, height); }
void ResourceData::SetBottomRect(int width, int height) { SetCentred(BottomRect, width, height); }

void ResourceData::SetBottom(std::optional<std::string> value) {
  // Stricter than Assign: while Bottom is unset, any call marks the record changed, even one that
  // passes null again.
  if (!Bottom || Bottom != value) Changed = true;
  Bottom = std::move(value);
}

TerrainResourceData::TerrainResourceData(std::string ab, std::string resName, std::string type)
    : ResourceData(std::move(ab), std::move(resName), std::move(type)) {
  // Works because the base constructor has already stored the kind text. Layer is settled once
  // here and does not follow a later change of ResourceType.
  switch (Species()) {
    case GamePlay::ResourceType::Cloud:
      Layer = TerrainColliderLayer::Cloud;
      break;
    case GamePlay::ResourceType::Grass:
      Layer = TerrainColliderLayer::Grass;
      break;
    case GamePlay::ResourceType::Sand:
      Layer = TerrainColliderLayer::Sand;
      break;
    case GamePlay::ResourceType::Stone:
      Layer = TerrainColliderLayer::Stone;
      break;
    default:
      Layer = TerrainColliderLayer::None;
      break;
  }
}

SurfaceType SurfaceResourceData::SurfaceType() const {
  // The larger limit must be tested first, or Random would take every count above 1. So 15 gives
  // Grid4, 14 and 2 give Random, and 1 or 0 gives Single.
  if (SurfaceCount > 14) return GamePlay::SurfaceType::Grid4;
  if (SurfaceCount > 1) return GamePlay::SurfaceType::Random;
  return GamePlay::SurfaceType::Single;
}

// Keep the list in step with the enum in the header: Species matches the kind text against names
// such as "Sand".
REFLECT_ENUM(ResourceType, None, Furniture, Plant, TreasureBox, Decoration, Adornment, Field, FunctionBuilding,
             Producer, Block, Collider, ResourceGroup, Cloud, NPC, Grass, Sand, Stone)
REFLECT_ENUM(ResourceDisplayType, Default, Surface, Building, Water, Floor, Fence, Wall, WallDeco)
REFLECT_ENUM(TerrainColliderLayer, None, Stone, Grass, Sand, Cloud)
REFLECT_ENUM(SurfaceLogicType, None, Block)
REFLECT_ENUM(SurfaceType, Single, Random, Grid4)
REFLECT_ENUM(ResLayer, Surface, Terrain, Zone)

REFLECT(ResLayerInfo, type) { type.SavedAndField("ABPath", &ResLayerInfo::ABPath); }

// Registers the free functions of the namespace under a class-like name, since there is no type to
// attach them to.
REFLECT_STATICS("GamePlay.ResLayerExtend", type) {
  type.Static("GetInfo", &ResLayerExtend::GetInfo);
  type.Static("GetABCategory", &ResLayerExtend::GetABCategory);
  type.Static("ToResLayer", &ResLayerExtend::ToResLayer);
}

REFLECT(ResourceData, type) {
  using Self = ResourceData;
  type.Constructor<>();
  type.Constructor<std::string, std::string, std::string>();
  // These entries point straight at the members, so values written through them bypass the setters
  // and do not raise Changed.
  type.SavedAndField("ResourceName", &Self::ResourceName);
  type.SavedAndField("AbName", &Self::AbName);
  type.SavedAndField("ResourceType", &Self::ResourceType);
  type.SavedAndField("ResLayer", &Self::ResLayer);
  type.SavedAndField("DisplayType", &Self::DisplayType);
  type.SavedAndField("Offset", &Self::Offset);
  type.SavedAndField("OffsetRotated", &Self::OffsetRotated);
  type.SavedAndField("UIOffset", &Self::UIOffset);
  type.SavedAndField("Place", &Self::Place);
  type.SavedAndField("Logic", &Self::Logic);
  type.SavedAndField("BottomRect", &Self::BottomRect);
  type.SavedAndField("Scale", &Self::Scale);
  type.SavedAndField("Attachable", &Self::Attachable);
  type.SavedAndField("PlaceUp", &Self::PlaceUp);
  type.SavedAndField("UpOffset", &Self::UpOffset);
  type.SavedAndField("UpOffsetRotated", &Self::UpOffsetRotated);
  type.SavedAndField("Direction", &Self::Direction);
  type.SavedAndField("Bottom", &Self::Bottom);
  type.SavedAndField("IsSpine", &Self::IsSpine);
  // Field instead of SavedAndField: the mark describes editing since the record was made, so it
  // stays out of the saved data.
  type.Field("Changed", &Self::Changed);
  type.Property("Species", &Self::Species);
  type.Method("Clone", &Self::Clone);
  type.Method("SetOffset", &Self::SetOffset);
  type.Method("SetOffsetRotated", &Self::SetOffsetRotated);
  type.Method("SetUIOffset", &Self::SetUIOffset);
  type.Method("SetLogic", &Self::SetLogic);
  type.Method("SetPlace", &Self::SetPlace);
  type.Method("SetPlaceUp", &Self::SetPlaceUp);
  type.Method("SetBottomRect", &Self::SetBottomRect);
  type.Method("SetBottom", &Self::SetBottom);
}

REFLECT(TerrainResourceData, type) {
  type.Constructor<>();
  type.Constructor<std::string, std::string, std::string>();
  // Saved although the constructor can derive it, because a default-constructed record never runs
  // that switch and would otherwise stay at None.
  type.SavedAndField("Layer", &TerrainResourceData::Layer);
}

REFLECT(SurfaceResourceData, type) {
  type.Constructor<>();
  type.Constructor<std::string, std::string, std::string>();
  type.SavedAndField("SurfaceCount", &SurfaceResourceData::SurfaceCount);
  type.SavedAndField("RandomNames", &SurfaceResourceData::RandomNames);
  type.SavedAndField("LogicType", &SurfaceResourceData::LogicType);
  // Derived from SurfaceCount on each read, so it is offered as a property and not saved beside
  // the count.
  type.Property("SurfaceType", &SurfaceResourceData::SurfaceType);
}

}  // namespace GamePlay
