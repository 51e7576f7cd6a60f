#pragma once

#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Graphic;
class Material;
}  // namespace Runtime

namespace Engine {

enum class UIRoundImageCornerMode { Uniform, Independent };

// Rounds the corners of the image or raw image beside it, without a mask: the image draws with a copy of its own of
// the rounded-corner material, whose shape follows the image's size, its sprite's place in the atlas and the radii.
class UIRoundImage final : public Runtime::Behaviour {
 public:
  UIRoundImageCornerMode Mode() const { return m_Mode; }
  void SetMode(UIRoundImageCornerMode mode);
  float Radius() const { return m_Radius; }
  void SetRadius(float radius);
  Runtime::Vector4 Radii() const { return m_Radii; }
  void SetRadii(Runtime::Vector4 radii);

  // Makes the material copy and hands it to the image.
  void Validate();
  // Writes the shape to the material.
  void Refresh();

  // The shape of the independent mode, from the size and the radii.
  static Runtime::Vector4 Rect2Props(Runtime::Vector2 size, Runtime::Vector4 radii);

 private:
  REFLECTED(UIRoundImage);

  void OnEnable() override;
  void OnRectSizeChanged() override;
  void OnSavedFieldsChanged() override;
  void OnDestroy() override;

  void TakeOuterUv();

  Runtime::Handle<Runtime::Material> m_BaseMaterial;
  UIRoundImageCornerMode m_Mode = UIRoundImageCornerMode::Uniform;
  float m_Radius = 40;
  Runtime::Vector4 m_Radii{40, 40, 40, 40};
  bool m_UseOuterUV = true;
  Runtime::Handle<Runtime::Material> m_Material;
  Runtime::Vector4 m_OuterUV{0, 0, 1, 1};
  Runtime::Vector4 m_Rect2Props;
  Runtime::Handle<Runtime::Graphic> m_Image;
};

}  // namespace Engine
