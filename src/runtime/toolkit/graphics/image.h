#pragma once

#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/graphics/image_shapes.h"
#include "runtime/toolkit/layout/layout.h"

namespace Runtime {

class Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };

// Shows a sprite, or without one a plain colour. At 100 pixels per unit, a pixel of the sprite is a unit of the canvas.
class Image : public Graphic, public ILayoutElement, public IRaycastFilter {
 public:
  Handle<Sprite> GetSprite() const { return m_Sprite; }
  void SetSprite(Handle<Sprite> sprite);
  ImageType GetImageType() const { return m_Type; }
  void SetImageType(ImageType type);

  // Of a simple or filled image: shrinks the picture to its proportions, toward the pivot.
  bool PreservesAspect() const { return m_PreserveAspect; }
  void SetPreserveAspect(bool preserves) { ChangeMesh(m_PreserveAspect, preserves); }
  // Of a sliced or tiled image.
  bool FillsCenter() const { return m_FillCenter; }
  void SetFillCenter(bool fills) { ChangeMesh(m_FillCenter, fills); }
  // Enlarges its borders and tiles.
  float BorderScale() const { return m_BorderScale; }
  void SetBorderScale(float scale) { ChangeMesh(m_BorderScale, scale); }

  FillMethod GetFillMethod() const { return m_FillMethod; }
  void SetFillMethod(FillMethod method) { ChangeMesh(m_FillMethod, method); }
  // Counted from 0. Horizontal: left, right. Vertical: bottom, top. Radial90: the corners clockwise from the bottom
  // left. Radial180: bottom, left, top, right. Radial360: bottom, right, top, left.
  int FillOrigin() const { return m_FillOrigin; }
  void SetFillOrigin(int origin) { ChangeMesh(m_FillOrigin, origin); }
  bool FillsClockwise() const { return m_FillClockwise; }
  void SetFillClockwise(bool clockwise) { ChangeMesh(m_FillClockwise, clockwise); }
  float FillAmount() const { return m_FillAmount; }
  void SetFillAmount(float amount) { ChangeMesh(m_FillAmount, amount > 0 ? std::min(amount, 1.0f) : 0); }

  // Pointers pass through where the sprite's alpha is below it.
  float AlphaHitThreshold() const { return m_AlphaHitThreshold; }
  void SetAlphaHitThreshold(float alpha) { m_AlphaHitThreshold = alpha; }

  Handle<Texture> MainTexture() const override;
  void SetNativeSize() override;
  LayoutSize SizeAlong(int axis) override;
  bool IsRaycastLocationValid(Vector2 screenPoint, Handle<Camera> camera) override;

 protected:
  void OnPopulateMesh(Geometry& mesh) override;

 private:
  REFLECTED(Image);

  float UnitsPerPixel() const;
  Vector2 NativeSize() const;
  Rect PictureArea() const;

  Handle<Sprite> m_Sprite;
  ImageType m_Type = ImageType::Simple;
  bool m_PreserveAspect = false;
  bool m_FillCenter = true;
  float m_BorderScale = 1;
  FillMethod m_FillMethod = FillMethod::Radial360;
  int m_FillOrigin = 0;
  bool m_FillClockwise = true;
  float m_FillAmount = 1;
  float m_AlphaHitThreshold = 0;
};

}  // namespace Runtime
