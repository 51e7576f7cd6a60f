#include "client/ui/framework/effects/ui_text_outline.h"

#include <algorithm>
#include <cmath>

#include "client/shell/game_main.h"
#include "client/shell/preload_resource_component.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/render/shader.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// Edges this short have no direction.
constexpr float kShortestEdge = 1e-5f;

Vector2 UnitOf(Vector2 edge) {
  const float length = edge.Magnitude();
  return length > kShortestEdge ? edge / length : Vector2{};
}

// How far the texture moves for each unit that the quad grows along an edge; nothing along an edge of no length.
Vector2 TexturePerUnit(Vector2 uvEdge, Vector2 edge) {
  const float length = edge.Magnitude();
  return length == 0 ? Vector2{} : uvEdge / length;
}

Vector2 Flat(Vector3 position) { return {position.x, position.y}; }

}  // namespace

void UITextOutline::Start() { PrepareMaterial(); }

void UITextOutline::PrepareMaterial() {
  const auto graphic = GetGraphic();
  if (!graphic) {
    Framework::Log::Error("No Graphic Component !");
    return;
  }
  if (graphic->GetMaterial()->Name() != m_MatName) {
    if (!m_MatName.empty()) {
      const auto preloaded =
          GameMain::PreloadResource ? GameMain::PreloadResource->GetOutlineMaterial(m_MatName) : Handle<Material>();
      graphic->SetMaterial(preloaded);
    } else if (const auto shader = graphic->GetMaterial()->GetShader(); !shader || shader->Name() != kShaderName) {
      if (const auto outline = Shader::Find(kShaderName)) {
        Destroy(m_OwnMaterial);
        m_OwnMaterial = Create<Material>(*outline);
        graphic->SetMaterial(m_OwnMaterial);
      }
    }
  }
  if (const auto canvas = graphic->GetCanvas())
    canvas->SetExtraChannels(canvas->ExtraChannels() | Canvas::kUv1 | Canvas::kUv2);
  UpdateColor();
  graphic->SetVerticesDirty();
}

void UITextOutline::UpdateColor() {
  const auto graphic = GetGraphic();
  if (!graphic) return;
  // A preloaded material bears its asset's name and keeps its own colour and width.
  const auto material = graphic->GetMaterial();
  if (material->Name() != kShaderName || material == Material::DefaultUi()) return;
  material->SetColor("_OutlineColor", m_OutlineColor);
  material->SetFloat("_OutlineWidth", static_cast<float>(m_OutlineWidth));
}

void UITextOutline::GrowTriangle(Vertex* corners) const {
  const Vector2 p1 = Flat(corners[0].position), p2 = Flat(corners[1].position), p3 = Flat(corners[2].position);
  const Vector2 low = Vector2::Min(Vector2::Min(p1, p2), p3), high = Vector2::Max(Vector2::Max(p1, p2), p3);
  const Vector2 centre = (low + high) / 2;
  const Vector2 e1 = p2 - p1, e2 = p3 - p2;
  const Vector2 uv1 = corners[0].uv0, uv2 = corners[1].uv0, uv3 = corners[2].uv0;
  const bool firstAcross = std::abs(UnitOf(e1).x) > std::abs(UnitOf(e2).x);
  const Vector2 triX = firstAcross ? e1 : e2, triY = firstAcross ? e2 : e1;
  const Vector2 uvX = firstAcross ? uv2 - uv1 : uv3 - uv2, uvY = firstAcross ? uv3 - uv2 : uv2 - uv1;
  const Vector2 uvMin = Vector2::Min(Vector2::Min(uv1, uv2), uv3), uvMax = Vector2::Max(Vector2::Max(uv1, uv2), uv3);
  const float sx = triX.x > 0 ? 1.0f : -1.0f, sy = triY.y > 0 ? 1.0f : -1.0f;
  const Vector2 alongX = TexturePerUnit(uvX, triX), alongY = TexturePerUnit(uvY, triY);
  const auto width = static_cast<float>(m_OutlineWidth);
  for (int i = 0; i < 3; ++i) {
    auto& vertex = corners[i];
    const float dx = vertex.position.x > centre.x ? width : -width;
    const float dy = vertex.position.y > centre.y ? width : -width;
    vertex.position.x += dx;
    vertex.position.y += dy;
    vertex.uv0 += alongX * (dx * sx) + alongY * (dy * sy);
    vertex.uv1 = {uvMin.x, uvMin.y, 0, 0};
    vertex.uv2 = {uvMax.x, uvMax.y, 0, 0};
  }
}

void UITextOutline::ModifyMesh(Geometry& mesh) {
  std::vector<Vertex>& stream = AsTriangles(mesh, m_VetexList);
  for (size_t i = 0; i + 3 <= stream.size(); i += 3) GrowTriangle(&stream[i]);
}

void UITextOutline::OnDestroy() {
  if (!m_OwnMaterial) return;
  if (const auto graphic = GetGraphic(); graphic && graphic->GetMaterial() == m_OwnMaterial) graphic->SetMaterial({});
  Destroy(m_OwnMaterial);
}

REFLECT(UITextOutline, type) {
  type.Saved("m_OutlineColor", &UITextOutline::m_OutlineColor);
  type.Saved("m_OutlineWidth", &UITextOutline::m_OutlineWidth);
  type.Saved("m_MatName", &UITextOutline::m_MatName);
}

}  // namespace GamePlay
