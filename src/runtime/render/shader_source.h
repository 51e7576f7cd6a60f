#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/render/shader.h"

namespace Runtime {

// The text of a shader, taken apart. A plain value, which any thread may make.
struct ShaderSource {
  enum class Blend { Alpha, Premultiplied, Additive, Multiply, Off };
  enum class Depth { Test, Write, Overwrite, Off };
  enum class Cull { Off, Back, Front };

  struct Property {
    std::string name;
    PropertyBlock::Value value;
  };

  struct Pass {
    Blend blend = Blend::Alpha;
    Depth depth = Depth::Test;
    Cull cull = Cull::Off;
    std::string vertex;
    std::string fragment;
    // Whether its vertex stage leaves the colour alone, or the pass says what it makes of white vertices (where
    // WHITE_VERTICES is 1): for white vertices, the colour is then not handed on to the fragment stage at all.
    bool takesWhiteVertices = false;
  };

  // Throws an Error that names the line. `name` holds unless the text gives another.
  static ShaderSource Parse(std::string_view text, std::string name);

  std::string name;
  int queue = RenderQueue::kTransparent;
  std::vector<Property> properties;
  std::string shared;  // GLSL for both stages of every pass, the properties' declarations included
  std::vector<Pass> passes;
};

}  // namespace Runtime
