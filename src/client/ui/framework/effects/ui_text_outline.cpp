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

// What the growing takes from one edge of a triangle: the x of its unit vector, and how far the texture moves for each
// unit that the quad grows along it. Both come from the one length, and neither waits for the other edge.
struct Edge {
  Edge(Vector2 edge, Vector2 uvEdge) : vector(edge) {
    // Divided by 1 in place of 0, so that the choice waits for nothing.
    const float length = edge.Magnitude();
    const float divisor = length == 0 ? 1 : length;
    const float unitX = edge.x / divisor;
    const Vector2 perUnit = uvEdge / divisor;
    across = length > kShortestEdge ? unitX : 0;
    uvPerUnit = length == 0 ? Vector2{} : perUnit;
  }

  Vector2 vector;
  float across;
  Vector2 uvPerUnit;
};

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

// The edges' lengths are taken once: both the choice of the more horizontal edge and the texture's steps use them.
void UITextOutline::GrowTriangle(const Vertex& a, const Vertex& b, const Vertex& c, Vertex* grown) const {
  const Vector2 p1 = Flat(a.position), p2 = Flat(b.position), p3 = Flat(c.position);
  const Vector2 low = Vector2::Min(Vector2::Min(p1, p2), p3), high = Vector2::Max(Vector2::Max(p1, p2), p3);
  const Vector2 centre = (low + high) / 2;
  const Vector2 uv1 = a.uv0, uv2 = b.uv0, uv3 = c.uv0;
  const Edge e1(p2 - p1, uv2 - uv1), e2(p3 - p2, uv3 - uv2);
  // The more horizontal edge is the triangle's x.
  const bool firstAcross = std::abs(e1.across) > std::abs(e2.across);
  const Edge& triX = firstAcross ? e1 : e2;
  const Edge& triY = firstAcross ? e2 : e1;
  const Vector2 uvMin = Vector2::Min(Vector2::Min(uv1, uv2), uv3), uvMax = Vector2::Max(Vector2::Max(uv1, uv2), uv3);
  const float sx = triX.vector.x > 0 ? 1.0f : -1.0f, sy = triY.vector.y > 0 ? 1.0f : -1.0f;
  const auto width = static_cast<float>(m_OutlineWidth);
  // The texture's move for a corner that grows by +width along each axis; the others take it negated.
  const Vector2 uvAlongX = triX.uvPerUnit * (width * sx);
  const Vector2 uvAlongY = triY.uvPerUnit * (width * sy);
  const Vector4 boxLow{uvMin.x, uvMin.y, 0, 0}, boxHigh{uvMax.x, uvMax.y, 0, 0};
  const Vertex* corners[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const Vertex& corner = *corners[i];
    const bool right = corner.position.x > centre.x, up = corner.position.y > centre.y;
    grown[i] = {.position = {corner.position.x + (right ? width : -width), corner.position.y + (up ? width : -width),
                             corner.position.z},
                .color = corner.color,
                .uv0 = corner.uv0 + ((right ? uvAlongX : -uvAlongX) + (up ? uvAlongY : -uvAlongY)),
                .uv1 = boxLow,
                .uv2 = boxHigh};
  }
}

void UITextOutline::ModifyMesh(Geometry& mesh) {
  RewriteTriangles(mesh, m_VetexList, [this](const Vertex& a, const Vertex& b, const Vertex& c, Vertex* grown) {
    GrowTriangle(a, b, c, grown);
  });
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
