#include "client/ui/framework/effects/ui_gradient.h"

#include <array>
#include <cmath>

#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

float Part(float along, float span) { return span == 0 ? 0 : along / span; }

}  // namespace

void UIGradient::Include(Vector4& box, Vector3 position) {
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

float UIGradient::Fraction(const Vector4& box, Vector3 position) const {
  const float height = std::abs(box.topy - box.bottomy);
  const float width = std::abs(box.leftx - box.rightx);
  const float fromTop = std::abs(box.bottomy - position.y);
  const float fromBottom = std::abs(position.y - box.topy);
  const float fromLeft = std::abs(position.x - box.rightx);
  const float fromRight = std::abs(box.leftx - position.x);
  switch (m_GradientType) {
    case GradientType::TopToDown:
      return Part(fromTop, height);
    case GradientType::DownToTop:
      return Part(fromBottom, height);
    case GradientType::LeftToRight:
      return Part(fromLeft, width);
    case GradientType::RightToLeft:
      return Part(fromRight, width);
    // A box without height or width is the empty quad of a space: any colour will do, as long as it is a number.
    case GradientType::LeftSlope:
      return height == 0 || width == 0 ? 0 : (fromTop + fromLeft) / (height + width);
    case GradientType::RightSlope:
      return height == 0 || width == 0 ? 0 : (fromTop + fromRight) / (height + width);
  }
  return 0;
}

void UIGradient::Paint(std::vector<Runtime::Vertex>& vertices, const Vector4& box, size_t first, size_t end) const {
  // The colours' ends and steps, read once for the group.
  const std::array<float, 4> from{static_cast<float>(OneColor.r), static_cast<float>(OneColor.g),
                                  static_cast<float>(OneColor.b), static_cast<float>(OneColor.a)};
  const std::array<float, 4> step{static_cast<float>(TwoColor.r) - from[0], static_cast<float>(TwoColor.g) - from[1],
                                  static_cast<float>(TwoColor.b) - from[2], static_cast<float>(TwoColor.a) - from[3]};
  const auto channel = [&](int i, float fraction) {
    return static_cast<uint8_t>(ToInteger(from[i] + fraction * step[i]) & 0xFF);
  };
  for (size_t i = first; i < end; ++i) {
    auto& vertex = vertices[i];
    const float fraction = Fraction(box, vertex.position);
    vertex.color = {channel(0, fraction), channel(1, fraction), channel(2, fraction), channel(3, fraction)};
  }
}

void UIGradient::ModifyMesh(Geometry& mesh) {
  if (!IsActiveAndEnabled()) return;
  std::vector<Runtime::Vertex>& vertices = AsTriangles(mesh, m_VertexList);
  if (vertices.empty()) return;
  const auto boxAt = [&](size_t i) {
    const auto position = vertices[i].position;
    return Vector4{position.x, position.x, position.y, position.y};
  };
  const size_t group = static_cast<size_t>(std::max(m_Everyword, 1));
  auto box = boxAt(0);
  size_t groupStart = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    Include(box, vertices[i].position);
    if (m_Whole == Whole::Every && (i + 1) % group == 0) {
      Paint(vertices, box, groupStart, i + 1);
      groupStart = i + 1;
      if (groupStart < vertices.size()) box = boxAt(groupStart);
    }
  }
  if (m_Whole == Whole::Whole) Paint(vertices, box, 0, vertices.size());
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
