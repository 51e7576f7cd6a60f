#include "runtime/toolkit/graphics/graphic.h"

#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/render/texture.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/mesh_effect.h"
#include "runtime/toolkit/layout/layout.h"

namespace Runtime {
namespace {

// A mesh that is dirtied by its own building waits for the next frame after so many rounds.
constexpr int kMaxRounds = 4;

std::vector<Handle<Graphic>>& DirtyGraphics() { return Immortal<std::vector<Handle<Graphic>>>(); }

std::vector<Graphic::Recoloring>& Recolorings() { return Immortal<std::vector<Graphic::Recoloring>>(); }

}  // namespace

Handle<Material> Graphic::GetMaterial() const { return m_Material ? m_Material : Material::DefaultUi(); }

void Graphic::SetMaterial(Handle<Material> material) {
  if (Assign(m_Material, material)) SetMaterialDirty();
}

void Graphic::SetMaskable(bool maskable) {
  if (Assign(m_Maskable, maskable)) SetMaterialDirty();
}

void Graphic::SetTint(Color tint) {
  m_Fade.Stop();
  m_FinalTint = tint;
  ShowTint(tint);
}

void Graphic::ShowTint(Color tint) {
  if (Assign(m_Tint, tint)) Redraw();
}

void Graphic::CrossFadeColor(Color tint, float seconds, bool ignoreTimeScale) {
  // An object on its way out still counts as running while its siblings hear of it: no fade can start there.
  if (!(seconds > 0) || !IsActiveAndEnabled() || !GetGameObject()->IsActiveInHierarchy() || tint == m_Tint) {
    return SetTint(tint);
  }
  SetTint(m_Tint);
  m_FinalTint = tint;
  m_Fade = StartRoutine(Fade(seconds, ignoreTimeScale));
}

void Graphic::CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
  CrossFadeColor(m_Tint.WithAlpha(alpha), seconds, ignoreTimeScale);
}

Routine Graphic::Fade(float seconds, bool ignoreTimeScale) {
  const Color from = m_Tint;
  for (float elapsed = 0; elapsed < seconds;) {
    ShowTint(Color::Lerp(from, m_FinalTint, elapsed / seconds));
    co_await Wait::NextFrame();
    elapsed += ignoreTimeScale ? Time::UnscaledDelta() : Time::Delta();
  }
  ShowTint(m_FinalTint);
}

// Not shown, it remembers only that its mesh is out of date, and is built once it shows.
void Graphic::SetVerticesDirty() {
  if (!IsActiveAndEnabled()) return m_Built.reset();
  if (std::exchange(m_Dirt, Dirt::Vertices) == Dirt::None) DirtyGraphics().emplace_back(this);
}

void Graphic::SetColorsDirty() {
  if (!IsActiveAndEnabled()) return m_Built.reset();
  if (m_Dirt != Dirt::None) return;
  m_Dirt = Dirt::Colors;
  DirtyGraphics().emplace_back(this);
}

void Graphic::OnEffectsChanged() {
  if (!m_Built || m_Built->effects != EffectsOf(*GetGameObject())) SetVerticesDirty();
}

// The effects' identities folded in their order: another set, or the same in another order, gives another value.
uint64_t Graphic::WithEffect(uint64_t effects, const MeshEffect& effect) {
  constexpr uint64_t kPrime = 0x100000001B3ULL;
  return (effects ^ effect.Id().Bits()) * kPrime;
}

uint64_t Graphic::EffectsOf(const GameObject& object) {
  uint64_t effects = 0;
  ForEachEnabled<MeshEffect>(object, [&](MeshEffect& effect) { effects = WithEffect(effects, effect); });
  return effects;
}

Graphic::Sources Graphic::SourcesBesideEffects() const {
  const Handle<Canvas> canvas = GetCanvas();
  return {.rect = GetRect(), .canvasScale = canvas ? canvas->ScaleFactor() : 0, .version = SourceVersion()};
}

void Graphic::SetMaterialDirty() { Redraw(); }

void Graphic::SetLayoutDirty() { Layout::MarkDirty(*GetRectTransform()); }

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetMaterialDirty();
  SetLayoutDirty();
}

namespace {

uint64_t s_MeshBuilds = 0;

}  // namespace

uint64_t Graphic::MeshBuildCount() { return s_MeshBuilds; }

std::span<const Graphic::Recoloring> Graphic::Recolored() { return Recolorings(); }

void Graphic::ForgetRecolored() { Recolorings().clear(); }

bool Graphic::CanRecolorInPlace(size_t first, size_t end) const {
  return m_Dirt == Dirt::None && !m_Reshaped && IsActiveAndEnabled() && first <= end && end <= m_Mesh.vertices.size();
}

void Graphic::NoteRecolored(size_t first, size_t end) {
  if (first < end) Recolorings().push_back({this, static_cast<uint32_t>(first), static_cast<uint32_t>(end)});
}

void Graphic::RefreshMesh() {
  const Dirt dirt = std::exchange(m_Dirt, Dirt::None);
  if (dirt == Dirt::None) return;
  ++s_MeshBuilds;
  const size_t vertices = m_Mesh.vertices.size();
  const size_t indices = m_Mesh.indices.size();
  m_Mesh.Clear();
  m_Built.reset();
  const bool built = Guarded([this] {
    m_Reshaped = false;
    // Taken first: the building may change what it is made from, and is then marked dirty again.
    Sources sources = SourcesBesideEffects();
    OnPopulateMesh(m_Mesh);
    ForEachEnabled<MeshEffect>(*GetGameObject(), [&](MeshEffect& effect) {
      effect.ModifyMesh(m_Mesh);
      m_Reshaped = true;
      sources.effects = WithEffect(sources.effects, effect);
    });
    // Batched with others, such a mesh would draw their vertices.
    if (m_Mesh.indices.size() % 3 != 0 || !AreIndicesSound(m_Mesh.indices, m_Mesh.vertices.size())) {
      throw Error("The mesh of '{}' has a triangle without three vertices.", Name());
    }
    m_Built = sources;
  });
  if (!built) m_Mesh.Clear();
  // The canvas can recolour in place only what has kept its shape.
  if (dirt == Dirt::Colors && built && m_Mesh.vertices.size() == vertices && m_Mesh.indices.size() == indices) {
    NoteRecolored(0, vertices);
  } else {
    Redraw();
  }
}

// The two lists trade places in each round and keep their room, so that graphics rebuilt in every frame, such as
// particles, cost no allocation.
void Graphic::RefreshMeshes() {
  static bool s_Refreshing = false;
  std::vector<Handle<Graphic>> spare;
  // A rebuild that asks for all of them again gets a list of its own.
  std::vector<Handle<Graphic>>& refreshing = s_Refreshing ? spare : Immortal<std::vector<Handle<Graphic>>, Graphic>();
  const bool outermost = !std::exchange(s_Refreshing, true);
  const ScopeExit done([outermost] {
    if (outermost) s_Refreshing = false;
  });
  for (int round = 0; round < kMaxRounds && !DirtyGraphics().empty(); ++round) {
    refreshing.swap(DirtyGraphics());
    for (const auto& graphic : refreshing) {
      if (graphic) graphic->RefreshMesh();
    }
    refreshing.clear();
  }
}

void Graphic::OnPopulateMesh(Geometry& mesh) { mesh.AddQuad(GetRect(), m_Color); }

void Graphic::ResizeTo(Vector2 size) {
  RectTransform& rect = *GetRectTransform();
  rect.SetAnchorMax(rect.AnchorMin());
  rect.SetSizeDelta(size);
}

// Its canvas takes it back and lays it out again; the mesh it kept serves, unless it was changed meanwhile.
void Graphic::OnEnable() {
  Sources now = SourcesBesideEffects();
  now.effects = EffectsOf(*GetGameObject());
  if (m_Built != now) SetVerticesDirty();
  SetMaterialDirty();
  SetLayoutDirty();
}

void Graphic::OnDisable() {
  SetTint(m_FinalTint);
  SetMaterialDirty();
  SetLayoutDirty();
}

void Graphic::OnRectSizeChanged() {
  SetVerticesDirty();
  SetLayoutDirty();
}

// It may now be on a canvas of another scale.
void Graphic::OnParentChanged() { SetVerticesDirty(); }

void Graphic::OnAnimated() { SetAllDirty(); }

REFLECT(Graphic, type) {
  type.Saved("m_Color", &Graphic::m_Color);
  type.Saved("m_Material", &Graphic::m_Material);
  type.Saved("m_RaycastTarget", &Graphic::m_RaycastTarget);
  type.Saved("m_Maskable", &Graphic::m_Maskable);
  type.Property("Color", &Graphic::GetColor, &Graphic::SetColor);
  type.Property("Material", &Graphic::GetMaterial, &Graphic::SetMaterial);
  type.Property("MainTexture", &Graphic::MainTexture);
  type.Property("RaycastTarget", &Graphic::IsRaycastTarget, &Graphic::SetRaycastTarget);
  type.Property("Maskable", &Graphic::IsMaskable, &Graphic::SetMaskable);
  type.Property("Tint", &Graphic::Tint, &Graphic::SetTint);
  type.Method("CrossFadeColor", &Graphic::CrossFadeColor, Defaults(false));
  type.Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha, Defaults(false));
  type.Method("SetNativeSize", &Graphic::SetNativeSize);
  type.Method("SetVerticesDirty", &Graphic::SetVerticesDirty);
  type.Method("SetMaterialDirty", &Graphic::SetMaterialDirty);
  type.Method("SetLayoutDirty", &Graphic::SetLayoutDirty);
  type.Method("SetAllDirty", &Graphic::SetAllDirty);
}

}  // namespace Runtime
