/*
 * Answers how densely the map's grid is drawn, how far the surfaces that go with it are shifted,
 * and what each floor material declares. The step and both offsets are worked out from the one
 * display mode on every call, so a change of mode shows at the next question and nothing has to be
 * refreshed. The materials come from a constant table that is searched by name or by value. The
 * blocks at the end register all of this by name for reflection.
 */
#include "client/world/map/map_config.h"

#include <algorithm>
#include <array>
#include <optional>

#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

// The step is stored in every mode but read only in Custom. After a call with EveryCell and 4,
// GetGridStep gives 1, and a later SetDisplayMode(Custom) brings the 4 back.
void MapConfig::SetGridDisplayMode(GridDisplayMode mode, int customStep) {
  m_DisplayMode = mode;
  m_CustomGridStep = customStep;
}

int MapConfig::GetGridStep() const {
  switch (m_DisplayMode) {
    case GridDisplayMode::Custom:
      return m_CustomGridStep;
    case GridDisplayMode::EveryTwoCells:
      return 2;
    case GridDisplayMode::EveryThreeCells:
      return 3;
    // Takes EveryCell, and also a number that is no member of the enumeration.
    default:
      return 1;
  }
}

float MapConfig::SurfaceParentOffsetY() const {
  switch (m_DisplayMode) {
    case GridDisplayMode::EveryThreeCells:
      return 0.75f;
    case GridDisplayMode::EveryTwoCells:
      return 0.25f;
    default:
      return 0;
  }
}

// For two cells this cancels the parent's 0.25, so the two offsets add up to 0; for three cells
// the parent's 0.75 has no counterpart here.
float MapConfig::SurfaceResObjOffsetY() const { return m_DisplayMode == GridDisplayMode::EveryTwoCells ? -0.25f : 0; }

namespace SurfaceMaterialTypeExtend {
namespace {

struct Info {
  SurfaceMaterialType type;
  std::string_view name;
  bool block;
  int sortingOrder;
};

// In the order of the enumeration; Common has none.
constexpr std::array kInfos{
    Info{SurfaceMaterialType::Sand, "sand", false, kNoSortingOrder},
    Info{SurfaceMaterialType::Shallow, "shallow", false, kNoSortingOrder},
    Info{SurfaceMaterialType::Magma, "magma", false, kNoSortingOrder},
};

// Compares the type field instead of indexing, so the order of the table doesn't matter here.
// Common, or a number outside the enumeration, gives no entry, and the callers below then fall
// back to their own defaults.
std::optional<Info> InfoOf(SurfaceMaterialType type) {
  const auto found = std::ranges::find(kInfos, type, &Info::type);
  return found == kInfos.end() ? std::nullopt : std::optional(*found);
}

}  // namespace

SurfaceMaterialType GetSurfaceMaterialType(std::string_view resName) {
  const auto found =
      std::ranges::find_if(kInfos, [&](const Info& info) { return Runtime::EqualsIgnoreCase(info.name, resName); });
  return found == kInfos.end() ? SurfaceMaterialType::Common : found->type;
}

std::string GetDefaultResourceName(SurfaceMaterialType type) {
  const auto info = InfoOf(type);
  return info ? std::string(info->name) : std::string();
}

bool IsBlock(SurfaceMaterialType type) {
  const auto info = InfoOf(type);
  return info && info->block;
}

int GetDefaultSortingOrder(SurfaceMaterialType type) {
  const auto info = InfoOf(type);
  return info ? info->sortingOrder : kNoSortingOrder;
}

}  // namespace SurfaceMaterialTypeExtend

REFLECT_ENUM(GridDisplayMode, Custom, EveryCell, EveryTwoCells, EveryThreeCells)
REFLECT_OPEN_ENUM(SurfaceMaterialType, Common, Sand, Shallow, Magma)

REFLECT(MapConfig, type) {
  type.StaticProperty("Instance", &MapConfig::Instance);
  type.Property("DisplayMode", &MapConfig::DisplayMode, &MapConfig::SetDisplayMode);
  type.Method("SetGridDisplayMode", &MapConfig::SetGridDisplayMode);
  type.Method("GetGridStep", &MapConfig::GetGridStep);
  type.Property("SurfaceParentOffsetY", &MapConfig::SurfaceParentOffsetY);
  type.Property("SurfaceResObjOffsetY", &MapConfig::SurfaceResObjOffsetY);
}

REFLECT_STATICS("GamePlay.SurfaceMaterialTypeExtend", type) {
  using namespace SurfaceMaterialTypeExtend;
  type.Static("GetSurfaceMaterialType", &GetSurfaceMaterialType);
  type.Static("GetDefaultResourceName", &GetDefaultResourceName);
  type.Static("IsBlock", &IsBlock);
  type.Static("GetDefaultSortingOrder", &GetDefaultSortingOrder);
}

}  // namespace GamePlay
