/*
 * Flattens the objects below a canvas into one vertex buffer and a list of batches. Refresh walks
 * the tree from back to front: AddObject places an object's graphic and its mask passes around its
 * children, AddChildren passes down transform, alpha, channels and clip, and AddGraphic copies the
 * vertices into canvas space and gives their indices to the batcher. The place of each copy is
 * remembered, so that Recolor can rewrite colors without another walk.
 */
#include "runtime/toolkit/canvas/canvas_mesh.h"

#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/canvas/canvas_node.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/graphics/masks.h"

namespace Runtime {
namespace {

// For what stands out of the canvas's plane: in perspective it may cover anything.
constexpr Rect kEverywhere{-1e18f, -1e18f, 2e18f, 2e18f};
constexpr float kFlatDepth = 0.01f;

int ChannelsAt(const Transform* place) {
  int channels = 0;
  for (; place; place = place->Parent().Get()) {
    if (const auto canvas = place->GetComponent<Canvas>()) channels |= canvas->ExtraChannels();
  }
  return channels;
}

// Needs at least one vertex. A mesh whose depths all stay within 0.01 of the plane gets its true
// rectangle; one vertex at a depth of 0.5 gives kEverywhere, which keeps later pieces of another
// state from being drawn before it.
Rect BoundsOf(std::span<const Vertex> vertices) {
  Vector3 min = vertices.front().position;
  Vector3 max = min;
  for (const Vertex& vertex : vertices) {
    min = Vector3::Min(min, vertex.position);
    max = Vector3::Max(max, vertex.position);
  }
  return min.z > -kFlatDepth && max.z < kFlatDepth ? Rect::FromMinMax(min.Xy(), max.Xy()) : kEverywhere;
}

}  // namespace

void CanvasMesh::Refresh(const Canvas& canvas) {
  const Transform& place = *canvas.GetTransform();
  // Alpha and channels also come from objects above the canvas, which its subtree's version does
  // not cover, so they are compared as well.
  const Stamp stamp{place.SubtreeVersion(), CanvasGroup::EffectAt(&place).alpha, ChannelsAt(&place)};
  if (m_Stamp == stamp) return;
  m_Stamp = stamp;

  m_Buffer.Edit().Clear();
  m_Batcher.Clear();
  m_Placed.clear();
  AddObject(place, CanvasNode(*place.GetGameObject()), {.alpha = stamp.alpha, .channels = stamp.channels});
  m_Batcher.Finish(m_Buffer.Edit().indices, m_Batches);
}

void CanvasMesh::Recolor(const Graphic& graphic, uint32_t first, uint32_t end) {
  const std::span<const Vertex> mesh = graphic.GetMesh().vertices;
  if (first >= end || end > mesh.size()) return;
  for (const Placed& placed : m_Placed) {
    // Goes on after a match, since a mask's graphic is placed up to three times. A copy with
    // another vertex count comes from an older mesh, and the range would not fit it.
    if (placed.graphic != graphic.Id() || placed.count != mesh.size()) continue;
    const std::span<Vertex> vertices = std::span(m_Buffer.Edit().vertices).subspan(placed.first, placed.count);
    const bool tinted = placed.tint != Color::White();
    for (size_t vertex = first; vertex < end; ++vertex) {
      vertices[vertex].color = mesh[vertex].color;
      if (tinted) vertices[vertex].color = Color(mesh[vertex].color) * placed.tint;
    }
  }
}

// Dropping the stamp makes the next Refresh build anew even if the subtree has not changed since.
void CanvasMesh::Clear() {
  m_Stamp.reset();
  m_Batches.clear();
}

void CanvasMesh::AddObject(const Transform& place, const CanvasNode& node, const Inherited& inherited) {
  const uint8_t depth = inherited.maskDepth;
  // A mask inside one other has depth 1: it pushes at 1, its graphic and children test against 2,
  // and it pops at 2 once they are drawn. At depth 255 the count would overflow, so a further mask
  // is drawn as a plain graphic and does not mask its children.
  if (!node.stencil || depth == UINT8_MAX) {
    const Stencil test = depth > 0 ? Stencil{Stencil::Mode::Test, depth} : Stencil();
    if (node.graphic) AddGraphic(*node.graphic, inherited, test);
    AddChildren(place, node, inherited);
    return;
  }
  Inherited inside = inherited;
  ++inside.maskDepth;
  AddGraphic(*node.graphic, inherited, {Stencil::Mode::Push, depth, false});
  if (node.stencil->ShowsGraphic()) AddGraphic(*node.graphic, inherited, {Stencil::Mode::Test, inside.maskDepth});
  AddChildren(place, node, inside);
  AddGraphic(*node.graphic, inherited, {Stencil::Mode::Pop, inside.maskDepth, false});
}

void CanvasMesh::AddChildren(const Transform& place, const CanvasNode& node, Inherited inherited) {
  // The clip holds for the children but not for the object's own graphic, which AddObject adds
  // with the clip from outside. Nested clips narrow: 0 to 100 and 50 to 150 leave 50 to 100.
  if (node.clip) {
    const Rect area = RectUtility::Enclose(node.clip->GetRect(), inherited.toCanvas);
    inherited.clip = inherited.clip ? inherited.clip->Intersection(area) : area;
  }
  for (const auto& child : place.Children()) {
    const GameObject& object = *child->GetGameObject();
    if (!object.IsActiveSelf()) continue;
    const CanvasNode childNode(object);
    if (childNode.EndsWalk()) continue;

    Inherited own = inherited;
    own.toCanvas = inherited.toCanvas * child->LocalToParent();
    // Only alpha matters to the mesh. Going through Apply lets a group that ignores its parents
    // start again from 1.
    if (childNode.group) own.alpha = childNode.group->Apply({.alpha = own.alpha}).alpha;
    if (childNode.canvas) own.channels |= childNode.canvas->ExtraChannels();
    AddObject(*child, childNode, own);
  }
}

void CanvasMesh::AddGraphic(const Graphic& graphic, const Inherited& inherited, Stencil stencil) {
  // A mask keeps its shape however far it is faded.
  const bool shapesMask = !stencil.writesColor;
  const Color tint = shapesMask ? Color::White() : graphic.Tint().WithAlpha(graphic.Tint().a * inherited.alpha);
  const Geometry& mesh = graphic.GetMesh();
  // Fully faded graphics cost no vertices. Mask shapes have a white tint and so get past this.
  if (mesh.IsEmpty() || !(tint.a > 0)) return;

  std::vector<Vertex>& vertices = m_Buffer.Edit().vertices;
  const size_t first = vertices.size();
  const bool tinted = tint != Color::White();
  for (Vertex vertex : mesh.vertices) {
    vertex.position = inherited.toCanvas.MultiplyPointAffine(vertex.position);
    if (tinted) vertex.color = Color(vertex.color) * tint;
    if (!(inherited.channels & Canvas::kUv1)) vertex.uv1 = {};
    if (!(inherited.channels & Canvas::kUv2)) vertex.uv2 = {};
    vertices.push_back(vertex);
  }

  DrawState state{graphic.GetMaterial(), graphic.MainTexture()};
  // A graphic that is not maskable escapes both clip and stencil. Mask shapes take them
  // regardless, so that push and pop stay within the outer masks.
  if (graphic.IsMaskable() || shapesMask) {
    state.clip = inherited.clip;
    state.stencil = stencil;
  }
  const Rect bounds = BoundsOf(std::span(vertices).subspan(first));
  // Only the part inside the clip counts as covered, which lets more pieces share a batch. A
  // graphic wholly outside it has its vertices taken back.
  const Rect shown = state.clip && bounds != kEverywhere ? bounds.Intersection(*state.clip) : bounds;
  if (state.clip && shown.IsEmpty()) {
    vertices.resize(first);
  } else {
    // Mesh indices start at 0, so the batcher adds `first`: with 8 vertices before it, index 2
    // becomes 10.
    m_Batcher.Add(state, shown, mesh.indices, static_cast<uint32_t>(first));
    m_Placed.push_back({graphic.Id(), static_cast<uint32_t>(first), static_cast<uint32_t>(mesh.vertices.size()), tint});
  }
}

}  // namespace Runtime
