/*
 * Holds what the renderers share: materials by slot, property blocks over them, and the opening of
 * an item in the draw queue. Submit begins the item with its sorting keys and then calls the
 * derived Draw, which asks StateOf for the state of a slot. ToWorldBounds serves the derived
 * GetBounds.
 */
#include "runtime/render/renderers/renderer.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace Runtime {

void Renderer::SetSharedMaterial(Handle<Material> material) {
  if (m_Materials.empty()) m_Materials.emplace_back();
  m_Materials.front() = material;
}

Handle<Material> Renderer::OwnMaterial() {
  // The copy is kept while it is still the first material. If another has been set since, the old
  // copy is destroyed and a new one is made from the current first material.
  if (m_OwnMaterial && SharedMaterial() == m_OwnMaterial) return m_OwnMaterial;
  Destroy(m_OwnMaterial);
  m_OwnMaterial = (SharedMaterial() ? SharedMaterial() : Material::DefaultSprite())->Copy();
  m_OwnMaterial->SetSurvivesSceneLoad(true);
  SetSharedMaterial(m_OwnMaterial);
  return m_OwnMaterial;
}

PropertyBlock Renderer::GetPropertyBlock(std::optional<int> slot) const {
  if (!slot) return m_Block;
  const auto found = m_SlotBlocks.find(*slot);
  return found == m_SlotBlocks.end() ? PropertyBlock() : found->second;
}

void Renderer::SetPropertyBlock(const PropertyBlock& block, std::optional<int> slot) {
  (slot ? m_SlotBlocks[*slot] : m_Block) = block;
}

void Renderer::Submit(DrawQueue& queue) {
  if (!queue.Sees(GetGameObject()->Layer())) return;
  const Transform& transform = *GetTransform();
  const Material* material = SharedMaterial().Get();
  queue.Begin({SortingLayerId(), SortingOrder(), material ? material->Queue() : RenderQueue::kTransparent,
               transform.Position(), &transform});
  Draw(queue);
}

DrawState Renderer::StateOf(int slot) const {
  const auto found = m_SlotBlocks.find(slot);
  // An empty block in a slot counts as none, so the renderer's block applies. The state points at
  // the block held here, not at a copy.
  const PropertyBlock& block = found == m_SlotBlocks.end() || found->second.IsEmpty() ? m_Block : found->second;
  return {.material = slot < std::ssize(m_Materials) ? m_Materials[slot] : nullptr,
          .properties = block.IsEmpty() ? nullptr : &block};
}

Bounds Renderer::ToWorldBounds(const Bounds& local) const {
  const Matrix4& toWorld = GetTransform()->LocalToWorld();
  Bounds world(toWorld.MultiplyPointAffine(local.center), {});
  for (int axis = 0; axis < 3; ++axis) {
    // Each local axis adds the absolute value of its reach, which keeps the box around a turned
    // object. After a quarter turn, a column of (0, 2, 0) with an extent of 3 adds (0, 6, 0).
    const Vector3 reach = toWorld.columns[axis].Xyz() * local.extents[axis];
    world.extents += Vector3::Max(reach, -reach);
  }
  return world;
}

void Renderer::Dismantle(Teardown& teardown) {
  Sortable::Dismantle(teardown);
  // The copy belongs to this renderer, so it is torn down too; the shared materials are not.
  if (m_OwnMaterial) teardown.Add(*m_OwnMaterial);
}

REFLECT(Renderer, type) {
  type.Saved("m_Materials", &Renderer::m_Materials);
  type.Property("SharedMaterials", &Renderer::SharedMaterials, &Renderer::SetSharedMaterials);
  type.Property("SharedMaterial", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial);
  type.Property("Material", &Renderer::OwnMaterial, &Renderer::SetSharedMaterial);
  type.Property("Bounds", &Renderer::GetBounds);
  type.Method("GetPropertyBlock", &Renderer::GetPropertyBlock, Defaults(nullptr));
  type.Method("SetPropertyBlock", &Renderer::SetPropertyBlock, Defaults(nullptr));
}

}  // namespace Runtime
