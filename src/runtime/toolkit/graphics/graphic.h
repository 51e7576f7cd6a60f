#pragma once

#include <optional>

#include "runtime/render/geometry.h"
#include "runtime/scene/routine.h"
#include "runtime/toolkit/canvas/widget.h"

namespace Runtime {

class Material;
class MeshEffect;
class Texture;

// For a component that lets pointers through parts of its object's graphic.
class IRaycastFilter {
 public:
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, Handle<Camera> camera) = 0;

 protected:
  ~IRaycastFilter() = default;
};

// A mesh in the space of its object's rectangle, drawn by the canvas above it. A subclass fills the mesh in
// OnPopulateMesh, which is called before the next drawing once the vertices have been marked dirty. A change of size,
// colour or canvas scale marks them; moving, fading and masking do not. A graphic that is shown again keeps the mesh
// that it had, unless something that it is made from changed meanwhile. An object has at most one graphic.
class Graphic : public Widget {
 public:
  Color GetColor() const { return m_Color; }
  void SetColor(Color color) { ChangeMesh(m_Color, color); }
  // The default UI material when it has none of its own.
  Handle<Material> GetMaterial() const;
  void SetMaterial(Handle<Material> material);
  // False for the material's own, or white. Mark the material dirty when the answer changes.
  virtual Handle<Texture> MainTexture() const { return nullptr; }

  bool IsRaycastTarget() const { return m_RaycastTarget; }
  void SetRaycastTarget(bool target) { m_RaycastTarget = target; }
  // Whether the clips and masks above it apply.
  bool IsMaskable() const { return m_Maskable; }
  void SetMaskable(bool maskable);

  // Multiplies the mesh's colours without rebuilding it. It is not saved; controls show their state with it.
  Color Tint() const { return m_Tint; }
  void SetTint(Color tint);
  // Move the tint, or only its alpha, in place of any fade that is running. At once while it is not shown.
  void CrossFadeColor(Color tint, float seconds, bool ignoreTimeScale);
  void CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale);

  // Gives the rectangle the size of the picture, for a graphic that has one.
  virtual void SetNativeSize() {}

  void SetVerticesDirty();
  // For a change that keeps the mesh's vertices and triangles and alters only their colours: its canvas then recolours
  // them in place rather than batching anew.
  void SetColorsDirty();
  void SetMaterialDirty();
  void SetLayoutDirty();
  void SetAllDirty();
  // As last built, after the mesh effects.
  const Geometry& GetMesh() const { return m_Mesh; }
  // Builds it now if it is dirty.
  void RefreshMesh();
  // For the canvases: refreshes every dirty mesh, also those that become dirty meanwhile.
  static void RefreshMeshes();
  // How many meshes any graphic has built since the process started.
  static uint64_t MeshBuildCount();
  // For the canvases: the vertices of graphics whose colours alone have changed since the canvases last forgot them.
  struct Recoloring {
    Handle<Graphic> graphic;
    uint32_t first;
    uint32_t end;
  };
  static std::span<const Recoloring> Recolored();
  static void ForgetRecolored();

  // For the mesh effects beside it: one of them has been enabled or disabled.
  void OnEffectsChanged();

 protected:
  Graphic() = default;

  // `mesh` is empty. By default the rectangle is filled with the colour.
  virtual void OnPopulateMesh(Geometry& mesh);
  // A count that moves when something outside the graphic that its mesh points into changes, such as the glyph atlas
  // of labels; a graphic that is shown again after it moved is built anew.
  virtual uint64_t SourceVersion() const { return 0; }

  template <class T>
  void ChangeMesh(T& setting, std::type_identity_t<T> value) {
    if (Assign(setting, std::move(value))) SetVerticesDirty();
  }
  // Keeps the least anchor, and moves the other onto it.
  void ResizeTo(Vector2 size);

  // For a change of some vertices' colours alone, which `recolor` makes to the built mesh's vertices from `first` to
  // `end`, and the canvas then takes in place. False, with nothing done, when the mesh is to be rebuilt anyway or has
  // been reshaped by mesh effects: then mark it dirty instead.
  template <class Recolor>
  bool RecolorInPlace(size_t first, size_t end, Recolor recolor) {
    if (!CanRecolorInPlace(first, end)) return false;
    recolor(std::span(m_Mesh.vertices).subspan(first, end - first));
    NoteRecolored(first, end);
    return true;
  }

  // A subclass that overrides one of these calls it.
  void OnEnable() override;
  void OnDisable() override;
  void OnRectSizeChanged() override;
  void OnParentChanged() override;
  void OnAnimated() override;

 private:
  REFLECTED(Graphic);

  Routine Fade(float seconds, bool ignoreTimeScale);
  void ShowTint(Color tint);
  bool CanRecolorInPlace(size_t first, size_t end) const;
  void NoteRecolored(size_t first, size_t end);
  // What the mesh is made from besides the settings, whose changes mark it dirty only while it is shown.
  struct Sources {
    Rect rect;
    float canvasScale = 0;
    uint64_t effects = 0;  // which effects, in their order
    uint64_t version = 0;
    bool operator==(const Sources&) const = default;
  };
  Sources SourcesBesideEffects() const;
  static uint64_t WithEffect(uint64_t effects, const MeshEffect& effect);
  static uint64_t EffectsOf(const GameObject& object);

  Color m_Color = Color::White();
  Handle<Material> m_Material;
  bool m_RaycastTarget = true;
  bool m_Maskable = true;

  Color m_Tint = Color::White();
  Color m_FinalTint = Color::White();
  RoutineHandle m_Fade;
  enum class Dirt : uint8_t { None, Colors, Vertices };

  Geometry m_Mesh;
  Dirt m_Dirt = Dirt::None;
  bool m_Reshaped = false;  // by mesh effects, at the last build
  // Those of the mesh as built; none before the first build, after a failed one, and after a change while not shown.
  std::optional<Sources> m_Built;
};

}  // namespace Runtime
