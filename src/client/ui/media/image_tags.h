#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/maths/color.h"

namespace Engine {

// One inline image tag of a text, <img="name" size="1.2" offset="-0.1" color="#FFCC00"/>, as both rich labels read it.
// The attributes are optional, and come in this order.
struct ImageTag {
  size_t begin = 0;  // of the tag, in bytes
  size_t end = 0;
  std::string name;
  std::optional<float> size;  // in font sizes, when it is a number
  std::optional<float> offset;
  // White when it has none, or one that does not parse. "#" may be left out.
  Runtime::Color tint = Runtime::Color::White();

  // In the order of the text. Names are read in any case.
  static std::vector<ImageTag> Find(std::string_view text);
};

}  // namespace Engine
