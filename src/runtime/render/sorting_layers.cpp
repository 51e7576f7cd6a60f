/*
 * Translates between the names of sorting layers and their ids, which are positions in the
 * configured list counted from "Default". Both directions read the same LayerTable, and both fall
 * back to the default layer.
 */
#include "runtime/render/sorting_layers.h"

#include "runtime/core/scoped.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

constexpr std::string_view kDefault = "Default";

struct LayerTable {
  // The list is read before this body runs. "Default" goes to the front if it is absent. With Sky,
  // Default, Front the origin is 1, so the ids are -1, 0 and 1.
  LayerTable() {
    if (!IndexOf(kDefault)) names.emplace(names.begin(), kDefault);
    origin = *IndexOf(kDefault);
  }

  std::optional<int> IndexOf(std::string_view name) const {
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? std::nullopt : std::optional(static_cast<int>(found - names.begin()));
  }

  std::vector<std::string> names = AppSettings::List("render.sortingLayers");
  int origin = 0;
};

}  // namespace

std::optional<SortingLayer> SortingLayer::Parse(std::string_view name) {
  const LayerTable& table = Immortal<LayerTable>();
  const std::optional<int> index = table.IndexOf(name);
  return index ? std::optional(SortingLayer{*index - table.origin}) : std::nullopt;
}

int SortingLayers::IdOf(std::string_view name) { return SortingLayer::Parse(name).value_or(SortingLayer()).id; }

std::string SortingLayers::NameOf(int id) {
  const LayerTable& table = Immortal<LayerTable>();
  // In 64 bits, since a large id plus the origin could overflow an int.
  const int64_t index = int64_t{id} + table.origin;
  return index >= 0 && index < std::ssize(table.names) ? table.names[index] : std::string(kDefault);
}

REFLECT(SortingLayer, type) {
  type.Saved("id", &SortingLayer::id);
  type.FromText<&SortingLayer::Parse>();
  type.Static("IdOf", &SortingLayers::IdOf);
  type.Static("NameOf", &SortingLayers::NameOf);
}

}  // namespace Runtime
