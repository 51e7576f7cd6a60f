#pragma once

#include <optional>
#include <string>
#include <string_view>

// The named layers that the setting "render.sortingLayers" lists from back to front. "Default" has the id 0, those
// behind it have negative ids, and a layer with a greater id is drawn later.
namespace Runtime::SortingLayers {

// An unknown name is the default layer.
int IdOf(std::string_view name);
std::string NameOf(int id);

}  // namespace Runtime::SortingLayers

namespace Runtime {

// A saved field that holds a layer's id, and that a template gives by name.
struct SortingLayer {
  static std::optional<SortingLayer> Parse(std::string_view name);

  int id = 0;
};

}  // namespace Runtime
