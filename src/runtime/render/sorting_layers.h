#pragma once

#include <string>
#include <string_view>

// The named layers that the setting "render.sortingLayers" lists from back to front. "Default" has the id 0, those
// behind it have negative ids, and a layer with a greater id is drawn later.
namespace Runtime::SortingLayers {

// An unknown name is the default layer.
int IdOf(std::string_view name);
std::string NameOf(int id);

}  // namespace Runtime::SortingLayers
