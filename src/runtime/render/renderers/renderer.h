#pragma once

#include <map>

#include "runtime/render/drawable.h"
#include "runtime/render/renderers/sortable.h"

namespace Runtime {

// The base of the components that draw one thing in the world, for the cameras that see their object's layer. It has a
// material for each slot; a slot without one is drawn with the default sprite material.
class Renderer : public Sortable, public Drawable {
 public:
  const std::vector<Handle<Material>>& SharedMaterials() const { return m_Materials; }
  void SetSharedMaterials(std::vector<Handle<Material>> materials) { m_Materials = std::move(materials); }
  Handle<Material> SharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials.front(); }
  void SetSharedMaterial(Handle<Material> material);
  // Puts a copy in the place of the first material, once. The copy goes with the renderer.
  Handle<Material> OwnMaterial();

  // Values over those of the materials. A slot's own block, unless it is empty, replaces the renderer's.
  PropertyBlock GetPropertyBlock(std::optional<int> slot = {}) const;
  void SetPropertyBlock(const PropertyBlock& block, std::optional<int> slot = {});

  // In the world.
  virtual Bounds GetBounds() const = 0;

  void Submit(DrawQueue& queue) final;

 protected:
  // Adds to the item that has been begun for it.
  virtual void Draw(DrawQueue& queue) = 0;

  DrawState StateOf(int slot) const;
  Bounds ToWorldBounds(const Bounds& local) const;

  void OnEnable() override { SetDrawn(true); }
  void OnDisable() override { SetDrawn(false); }
  void Dismantle(Teardown& teardown) override;

 private:
  REFLECTED(Renderer);

  std::vector<Handle<Material>> m_Materials;
  Handle<Material> m_OwnMaterial;
  PropertyBlock m_Block;
  std::map<int, PropertyBlock> m_SlotBlocks;
};

}  // namespace Runtime
