#pragma once

#include <string>
#include <vector>

#include "runtime/render/property_block.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {

class ParticleSystem;

// Draws the particle systems of an effect as a graphic of the canvas: at the graphic's scale, clipped, masked and
// sorted like any other, and not by the world's cameras. The effect is a clone of a template, or an object handed over,
// made a child of the graphic; its systems simulate as ever, and the graphic takes their pose in each frame. It draws
// with the texture of the first system's renderer.
//
// Graphics of one group (other than 0) share one mesh: the first enabled one of the group simulates and draws, and the
// others show what it drew.
class ParticleGraphic final : public Graphic {
 public:
  enum class PropertyKind { Color, Vector, Float, Range, Texture };
  // A property of the systems' materials that clips may animate, which the graphic copies to its own in each frame.
  struct AnimatableProperty {
    std::string m_Name;
    PropertyKind m_Type = PropertyKind::Float;

    // Makes what a template would: the property's id.
    void OnAfterDeserialize() { id = PropertyId(m_Name); }
    std::optional<PropertyId> id;
  };

  // A clone of it becomes the effect; the last effect is destroyed.
  void SetParticleSystemPrefab(Handle<GameObject> effectTemplate);
  void SetParticleSystemInstance(Handle<GameObject> instance, bool destroyOldParticles = true);
  Handle<GameObject> Effect() const { return m_Effect; }
  // Collects the systems of the effect again.
  void RefreshParticles();
  const std::vector<Handle<ParticleSystem>>& Particles() const { return m_Particles; }

  void Play();
  void Pause();
  void Resume();
  bool IsPaused() const { return m_Paused; }
  void Stop();
  void Clear();
  void StartEmission();
  void StopEmission();

  float Scale() const { return m_Scale; }
  void SetScale(float scale) { m_Scale = scale; }
  Vector3 Scale3D() const { return m_Scale3D; }
  void SetScale3D(Vector3 scale) { m_Scale3D = scale; }
  // Multiplies the game's time for the systems.
  float TimeScaleMultiplier() const { return m_TimeScaleMultiplier; }
  void SetTimeScaleMultiplier(float multiplier);
  // With a custom view, the effect is drawn as a view of that many world units high would show it across the
  // graphic's height.
  bool UseCustomView() const { return m_UseCustomView; }
  void SetUseCustomView(bool use) { m_UseCustomView = use; }
  float CustomViewSize() const { return m_CustomViewSize; }
  void SetCustomViewSize(float size) { m_CustomViewSize = size; }
  int GroupId() const { return m_GroupId; }
  void SetGroupId(int group);

  const std::vector<AnimatableProperty>& AnimatableProperties() const { return m_AnimatableProperties; }
  void SetAnimatableProperties(std::vector<AnimatableProperty> properties);

  Handle<Texture> MainTexture() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPopulateMesh(Geometry& mesh) override;

 private:
  REFLECTED(ParticleGraphic);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The one of its group that simulates: itself when it has no group.
  Handle<ParticleGraphic> Leader() const;
  void Bake(Geometry& mesh);
  void CopyAnimatedProperties();
  Handle<Material> AnimatedMaterial();

  Handle<GameObject> m_Effect;
  float m_Scale = 1;
  Vector3 m_Scale3D = Vector3::One();
  float m_TimeScaleMultiplier = 1;
  bool m_UseCustomView = false;
  float m_CustomViewSize = 10;
  int m_GroupId = 0;
  std::vector<AnimatableProperty> m_AnimatableProperties;

  std::vector<Handle<ParticleSystem>> m_Particles;
  bool m_Paused = false;
  Handle<Material> m_Animated;  // a copy of the material, once a property is animated
  Geometry m_Baked;             // the world's particles, before they are taken into the graphic's space
};

}  // namespace Runtime
