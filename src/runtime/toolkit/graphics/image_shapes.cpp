/*
 * Appends the triangles of an image's picture to a mesh that may already hold others. Sliced and
 * tiled pictures take one path: each axis is cut into three strips, and each pair of strips
 * becomes a cell of quads. Filled pictures take another, in fractions of the patch from 0 to 1,
 * where VertexAt turns a place into both a position and a texture coordinate, so that a partial
 * fill crops the picture instead of squeezing it.
 */
#include "runtime/toolkit/graphics/image_shapes.h"

namespace Runtime::ImageShapes {
namespace {

constexpr int kMaxTilesAlong = 128;

// A stretch of one axis, and the stretch of the texture that it shows.
struct Strip {
  float from, to, uvFrom, uvTo;
};

// The first border, the middle and the second border.
std::array<Strip, 3> Slice(const Patch& patch, int axis) {
  const float size = patch.area.Size()[axis];
  const float borders = patch.border[axis] + patch.border[axis + 2];
  // Both borders share one factor: 30 and 10 on a size of 20 shrink by 0.5 to 15 and 5. The middle
  // is then left without length, and ForEachTile skips it. The test for borders above 0 keeps the
  // division from dividing by 0.
  const float shrink = borders > size && borders > 0 ? std::max(size, 0.0f) / borders : 1;
  const float start = patch.area.Min()[axis];
  const float innerStart = start + patch.border[axis] * shrink;
  const float innerEnd = start + size - patch.border[axis + 2] * shrink;
  return {{{start, innerStart, patch.outerUv[axis], patch.innerUv[axis]},
           {innerStart, innerEnd, patch.innerUv[axis], patch.innerUv[axis + 2]},
           {innerEnd, start + size, patch.innerUv[axis + 2], patch.outerUv[axis + 2]}}};
}

// Visits the tiles of a strip, the last one cut short. A tile size of 0 stretches.
void ForEachTile(const Strip& strip, float tile, const auto& visit) {
  const float length = strip.to - strip.from;
  // Written as a negation so that a NaN length is turned away as well as an empty or negative one.
  if (!(length > 0)) return;
  tile = tile > 0 ? std::max(tile, length / kMaxTilesAlong) : length;
  // A length of 100 with tiles of 40 makes three: 0 to 40, 40 to 80 and 80 to 100, the last
  // showing half of the texture stretch. The cap holds even if rounding in the division above
  // would yield one tile more.
  const int count = std::min(CeilToInt(length / tile), kMaxTilesAlong);
  for (int i = 0; i < count; ++i) {
    const float from = strip.from + tile * static_cast<float>(i);
    // The last tile ends at the strip's own end, not at a computed one, so that it meets the next
    // strip without a gap.
    const float to = i + 1 < count ? strip.from + tile * static_cast<float>(i + 1) : strip.to;
    visit(Strip{from, to, strip.uvFrom, Maths::Lerp(strip.uvFrom, strip.uvTo, (to - from) / tile)});
  }
}

// `place` is a fraction of the patch.
Vertex VertexAt(const Patch& patch, Vector2 place) {
  const Vector2 uvSize = Vector2(patch.outerUv.z, patch.outerUv.w) - patch.outerUv.Xy();
  return {patch.area.Min() + patch.area.Size() * place, patch.color, patch.outerUv.Xy() + uvSize * place};
}

// An amount of 0.25 from the far end covers 0.75 to 1 of the axis; the other axis stays whole.
void AddBar(Geometry& mesh, const Patch& patch, int axis, bool fromFarEnd, float amount) {
  Vector2 min;
  Vector2 max = Vector2::One();
  if (fromFarEnd) {
    min[axis] = 1 - amount;
  } else {
    max[axis] = amount;
  }
  mesh.AddQuad(VertexAt(patch, min), VertexAt(patch, {min.x, max.y}), VertexAt(patch, max),
               VertexAt(patch, {max.x, min.y}));
}

// A fan around a hub. Angles are in eighths of a turn, anticlockwise from the right, and are measured as if each
// quarter of the fan were square: so the odd ones point at corners.
struct Fan {
  Vector2 hub;
  Vector2 reach;
  int clockwiseStart;
  int sweep;

  Vector2 RimAt(float eighths) const {
    const Vector2 direction{std::cos(eighths * Maths::Pi / 4), std::sin(eighths * Maths::Pi / 4)};
    // Dividing by the larger component moves the point from a circle out to a square: eighth 1
    // gives (1, 1), a corner, and eighth 0 gives (1, 0), the middle of a side.
    return hub + reach * direction / std::max(std::abs(direction.x), std::abs(direction.y));
  }
};

// The tables are indexed directly, so the origin must be from 0 to 3. Starts may pass 8 or, once
// turned, fall below 0, which the sine and cosine take as the same angles.
Fan FanOf(FillMethod method, int origin) {
  static constexpr Fan kQuarters[] = {
      {{0, 0}, {1, 1}, 2, 2}, {{0, 1}, {1, 1}, 0, 2}, {{1, 1}, {1, 1}, 6, 2}, {{1, 0}, {1, 1}, 4, 2}};
  static constexpr Fan kHalves[] = {{{0.5f, 0}, {0.5f, 1}, 4, 4},
                                    {{0, 0.5f}, {1, 0.5f}, 2, 4},
                                    {{0.5f, 1}, {0.5f, 1}, 0, 4},
                                    {{1, 0.5f}, {1, 0.5f}, 6, 4}};
  if (method == FillMethod::Radial90) return kQuarters[origin];
  if (method == FillMethod::Radial180) return kHalves[origin];
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, 6 + 2 * origin, 8};
}

void AddFan(Geometry& mesh, const Patch& patch, const Fan& fan, bool clockwise, float amount) {
  const auto start = static_cast<float>(clockwise ? fan.clockwiseStart : fan.clockwiseStart - fan.sweep);
  const float sweep = static_cast<float>(fan.sweep) * amount;
  const auto hub = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back(VertexAt(patch, fan.hub));
  mesh.vertices.push_back(VertexAt(patch, fan.RimAt(start)));
  // Whole eighths land on each corner passed, and between them the rim is straight, so no finer
  // steps are needed. A full circle at 0.3 sweeps 2.4 eighths, in steps that end at 1, 2 and 2.4.
  for (uint32_t step = 1; static_cast<float>(step - 1) < sweep; ++step) {
    const float turned = std::min(static_cast<float>(step), sweep);
    mesh.vertices.push_back(VertexAt(patch, fan.RimAt(clockwise ? start - turned : start + turned)));
    // The last two indices change places with the direction, which keeps the winding of the
    // triangles the same either way.
    mesh.AddTriangle(hub, hub + step + (clockwise ? 0 : 1), hub + step + (clockwise ? 1 : 0));
  }
}

}  // namespace

void AddSliced(Geometry& mesh, const Patch& patch) { AddTiled(mesh, patch, {}); }

void AddTiled(Geometry& mesh, const Patch& patch, Vector2 tileSize) {
  const auto columns = Slice(patch, 0);
  const auto rows = Slice(patch, 1);
  for (size_t cell = 0; cell < 9; ++cell) {
    const size_t row = cell / 3;
    const size_t column = cell % 3;
    if (row == 1 && column == 1 && !patch.fillCenter) continue;
    // Corners are stretched on both axes and edges repeat along their middle axis alone, while the
    // centre repeats along both.
    ForEachTile(rows[row], row == 1 ? tileSize.y : 0, [&](const Strip& y) {
      ForEachTile(columns[column], column == 1 ? tileSize.x : 0, [&](const Strip& x) {
        const Vertex a{{x.from, y.from}, patch.color, {x.uvFrom, y.uvFrom}};
        const Vertex c{{x.to, y.to}, patch.color, {x.uvTo, y.uvTo}};
        mesh.AddQuad(a, {{x.from, y.to}, patch.color, {x.uvFrom, y.uvTo}}, c,
                     {{x.to, y.from}, patch.color, {x.uvTo, y.uvFrom}});
      });
    });
  }
}

void AddFilled(Geometry& mesh, const Patch& patch, FillMethod method, int origin, bool clockwise, float amount) {
  if (!(amount > 0)) return;
  amount = std::min(amount, 1.0f);
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    AddBar(mesh, patch, method == FillMethod::Horizontal ? 0 : 1, origin == 1, amount);
  } else {
    // The mask keeps the origin inside the tables of four: 5 becomes 1.
    AddFan(mesh, patch, FanOf(method, origin & 3), clockwise, amount);
  }
}

}  // namespace Runtime::ImageShapes
