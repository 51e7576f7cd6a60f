#include "client/ui/framework/effects/ui_gradient.h"

#include <cmath>

#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

uint8_t Blend(uint8_t from, uint8_t to, float fraction) {
  const float value = static_cast<float>(from) + fraction * (static_cast<float>(to) - static_cast<float>(from));
  return static_cast<uint8_t>(ToInteger(value) & 0xFF);
}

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

void UIGradient::Paint(const Vector4& box, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) {
    auto& vertex = m_VertexList[i];
    const float fraction = Fraction(box, vertex.position);
    vertex.color = {Blend(OneColor.r, TwoColor.r, fraction), Blend(OneColor.g, TwoColor.g, fraction),
                    Blend(OneColor.b, TwoColor.b, fraction), Blend(OneColor.a, TwoColor.a, fraction)};
  }
}

void UIGradient::ModifyMesh(Geometry& mesh) {
  if (!IsActiveAndEnabled()) return;
  ReadTriangles(mesh, m_VertexList);
  if (m_VertexList.empty()) return;
  const auto boxAt = [&](size_t i) {
    const auto position = m_VertexList[i].position;
    return Vector4{position.x, position.x, position.y, position.y};
  };
  const size_t group = static_cast<size_t>(std::max(m_Everyword, 1));
  auto box = boxAt(0);
  size_t groupStart = 0;
  for (size_t i = 0; i < m_VertexList.size(); ++i) {
    Include(box, m_VertexList[i].position);
    if (m_Whole == Whole::Every && (i + 1) % group == 0) {
      Paint(box, groupStart, i + 1);
      groupStart = i + 1;
      if (groupStart < m_VertexList.size()) box = boxAt(groupStart);
    }
  }
  if (m_Whole == Whole::Whole) Paint(box, 0, m_VertexList.size());
  WriteTriangles(mesh, m_VertexList);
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
