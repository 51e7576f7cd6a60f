#include "client/ui/framework/effects/ui_gradient.h"

#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

// The two colours' channels, read once for a rebuild: the start, and the way from there to the end.
class Blend {
 public:
  Blend(Color32 one, Color32 two)
      : m_From{static_cast<float>(one.r), static_cast<float>(one.g), static_cast<float>(one.b),
               static_cast<float>(one.a)},
        m_Step{static_cast<float>(two.r) - m_From[0], static_cast<float>(two.g) - m_From[1],
               static_cast<float>(two.b) - m_From[2], static_cast<float>(two.a) - m_From[3]} {}

  // Between the two colours every channel lies within 0 to 255, where a plain conversion truncates as the checked one
  // does, and the four channels go together; only a fraction outside, which a box that holds its vertices never gives,
  // needs the checks.
  Color32 At(float fraction) const {
    if (!(fraction >= 0 && fraction <= 1)) return Checked(fraction);
    std::array<int, 4> channels;
    for (int i = 0; i < 4; ++i) channels[i] = static_cast<int>(m_From[i] + fraction * m_Step[i]);
    return {static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]), static_cast<uint8_t>(channels[2]),
            static_cast<uint8_t>(channels[3])};
  }

 private:
  // Truncated towards zero, and kept to the low 8 bits.
  Color32 Checked(float fraction) const {
    const auto channel = [&](int i) {
      return static_cast<uint8_t>(ToInteger(m_From[i] + fraction * m_Step[i]) & 0xFF);
    };
    return {channel(0), channel(1), channel(2), channel(3)};
  }

  std::array<float, 4> m_From;
  std::array<float, 4> m_Step;
};

using Box = UIGradient::Vector4;
using GradientType = UIGradient::GradientType;

// Grown from the first vertex as the saved data's crossed names have it; the same as the least and greatest x and y.
Box BoxOf(std::span<const Vertex> vertices) {
  const Vector3 first = vertices.front().position;
  Box box{first.x, first.x, first.y, first.y};
  for (const Vertex& vertex : vertices) {
    const Vector3 position = vertex.position;
    if (position.y > box.bottomy) {
      box.bottomy = position.y;
    } else if (position.y < box.topy) {
      box.topy = position.y;
    }
    if (position.x > box.leftx) {
      box.leftx = position.x;
    } else if (position.x < box.rightx) {
      box.rightx = position.x;
    }
  }
  return box;
}

// The direction is chosen once for the group, and each vertex then costs its fraction and its colour. A box without
// height or width is the empty quad of a space: any colour will do, as long as it is a number, so it takes the start.
void Paint(std::span<Vertex> vertices, GradientType type, const Blend& blend) {
  const Box box = BoxOf(vertices);
  const float height = std::abs(box.topy - box.bottomy);
  const float width = std::abs(box.leftx - box.rightx);
  // The corners that two triangles of a quad share come one after the other, and take the colour already worked out.
  const auto paint = [&](auto fraction) {
    float last = std::numeric_limits<float>::quiet_NaN();
    Color32 colour;
    for (Vertex& vertex : vertices) {
      const float here = fraction(vertex.position);
      if (here != last) colour = blend.At(last = here);
      vertex.color = colour;
    }
  };
  const auto fromTop = [&](Vector3 p) { return std::abs(box.bottomy - p.y); };
  const auto fromBottom = [&](Vector3 p) { return std::abs(p.y - box.topy); };
  const auto fromLeft = [&](Vector3 p) { return std::abs(p.x - box.rightx); };
  const auto fromRight = [&](Vector3 p) { return std::abs(box.leftx - p.x); };
  const bool flat = height == 0 || width == 0;
  const auto start = [](Vector3) { return 0.0f; };
  switch (type) {
    case GradientType::TopToDown:
      return height == 0 ? paint(start) : paint([&](Vector3 p) { return fromTop(p) / height; });
    case GradientType::DownToTop:
      return height == 0 ? paint(start) : paint([&](Vector3 p) { return fromBottom(p) / height; });
    case GradientType::LeftToRight:
      return width == 0 ? paint(start) : paint([&](Vector3 p) { return fromLeft(p) / width; });
    case GradientType::RightToLeft:
      return width == 0 ? paint(start) : paint([&](Vector3 p) { return fromRight(p) / width; });
    case GradientType::LeftSlope:
      return flat ? paint(start) : paint([&](Vector3 p) { return (fromTop(p) + fromLeft(p)) / (height + width); });
    case GradientType::RightSlope:
      return flat ? paint(start) : paint([&](Vector3 p) { return (fromTop(p) + fromRight(p)) / (height + width); });
  }
  paint(start);
}

}  // namespace

void UIGradient::ModifyMesh(Geometry& mesh) {
  if (!IsActiveAndEnabled()) return;
  const std::span<Vertex> vertices = AsTriangles(mesh, m_VertexList);
  if (vertices.empty()) return;
  const Blend blend(OneColor, TwoColor);
  if (m_Whole == Whole::Whole) return Paint(vertices, m_GradientType, blend);
  // Vertices after the last full group keep their colours.
  const size_t group = static_cast<size_t>(std::max(m_Everyword, 1));
  for (size_t first = 0; first + group <= vertices.size(); first += group) {
    Paint(vertices.subspan(first, group), m_GradientType, blend);
  }
}

REFLECT_ENUM(UIGradient::Whole, Every, Whole)
REFLECT_ENUM(UIGradient::GradientType, TopToDown, DownToTop, LeftToRight, RightToLeft, LeftSlope, RightSlope)

REFLECT(UIGradient, type) {
  type.Saved("OneColor", &UIGradient::OneColor);
  type.Saved("TwoColor", &UIGradient::TwoColor);
  type.Saved("m_Whole", &UIGradient::m_Whole);
  type.Saved("m_GradientType", &UIGradient::m_GradientType);
  type.Saved("m_Everyword", &UIGradient::m_Everyword);
}

}  // namespace Engine
