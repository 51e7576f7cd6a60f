#pragma once

#include "runtime/render/geometry.h"

namespace Runtime {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// The meshes of an image.
namespace ImageShapes {

// A picture laid over a rectangle. The vectors hold left, bottom, right and top.
struct Patch {
  Rect area;
  Color32 color;
  Vector4 outerUv{0, 0, 1, 1};
  Vector4 innerUv{0, 0, 1, 1};
  Vector4 border;  // in the units of the area
  bool fillCenter = true;
};

// Borders that do not fit are shrunk alike.
void AddSliced(Geometry& mesh, const Patch& patch);
// Repeats what lies between the borders, from the bottom left. Absurdly many tiles are enlarged.
void AddTiled(Geometry& mesh, const Patch& patch, Vector2 tileSize);
// See Image::FillOrigin.
void AddFilled(Geometry& mesh, const Patch& patch, FillMethod method, int origin, bool clockwise, float amount);

}  // namespace ImageShapes
}  // namespace Runtime
