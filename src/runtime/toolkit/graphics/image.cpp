/*
 * Draws a sprite, or a plain colour without one, as a whole, sliced, tiled or partly filled
 * picture, and tells whether a pointer touches an opaque enough pixel of it. Drawing and hit
 * testing start from the same PictureArea and the same scaled borders, so a change to one has to
 * be matched in the other. UnitsPerPixel converts sprite pixels to canvas units and needs a
 * sprite.
 */
#include "runtime/toolkit/graphics/image.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"

namespace Runtime {
namespace {

// How far into a picture of `length` a point of a sliced or tiled image of `size` lies. All in units of the canvas.
float Unstretch(float at, float size, float length, float firstBorder, float lastBorder, bool tiled) {
  // With size 200, length 50 and borders of 10, a point at 5 stays at 5 and one at 195 gives 45.
  // At 100 a sliced image gives 10 + 30 * 0.5 = 25; at 105 a tiled one gives 10 + 5 = 15.
  if (at <= firstBorder) return at;
  if (at >= size - lastBorder) return length - (size - at);
  const float middle = length - firstBorder - lastBorder;
  if (tiled) return firstBorder + Maths::Repeat(at - firstBorder, middle);
  return firstBorder + middle * Maths::InverseLerp(firstBorder, size - lastBorder, at);
}

}  // namespace

void Image::SetSprite(Handle<Sprite> sprite) {
  if (Assign(m_Sprite, sprite)) SetAllDirty();
}

void Image::SetImageType(ImageType type) {
  if (Assign(m_Type, type)) SetAllDirty();
}

Handle<Texture> Image::MainTexture() const { return m_Sprite ? m_Sprite->GetTexture() : nullptr; }

void Image::SetNativeSize() {
  if (m_Sprite) ResizeTo(NativeSize());
}

LayoutSize Image::SizeAlong(int axis) {
  if (!m_Sprite) return {0, 0};
  if (m_Type == ImageType::Simple || m_Type == ImageType::Filled) return {0, NativeSize()[axis]};
  // Elements 0 and 2 are the borders along the horizontal axis, 1 and 3 those along the vertical.
  // The middle can stretch or repeat, so it is not counted.
  return {0, (m_Sprite->Border()[axis] + m_Sprite->Border()[axis + 2]) * UnitsPerPixel() * m_BorderScale};
}

// A sprite with twice the default density gives 0.5, so 64 of its pixels take 32 units.
float Image::UnitsPerPixel() const { return Sprite::kDefaultPixelsPerUnit / m_Sprite->PixelsPerUnit(); }

Vector2 Image::NativeSize() const { return m_Sprite->GetRect().Size() * UnitsPerPixel(); }

Rect Image::PictureArea() const {
  const Rect area = GetRect();
  const bool stretches = m_Type == ImageType::Sliced || m_Type == ImageType::Tiled;
  if (!m_PreserveAspect || stretches || !m_Sprite || m_Sprite->GetRect().IsEmpty()) return area;
  // A sprite of 50 by 50 units in an area of 200 by 100 fits 4 and 2 times. The lesser gives 100
  // by 100, and a pivot of 0.5 puts half of the spare 100 on the left. Empty sprites have returned
  // above, which keeps this from dividing by zero.
  const Vector2 fit = area.Size() / NativeSize();
  const Vector2 size = NativeSize() * std::min(fit.x, fit.y);
  return Rect::FromSize(area.Min() + (area.Size() - size) * GetRectTransform()->Pivot(), size);
}

void Image::OnPopulateMesh(Geometry& mesh) {
  ImageShapes::Patch patch{.area = PictureArea(), .color = GetColor()};
  if (m_Sprite) {
    patch.outerUv = m_Sprite->OuterUv();
    patch.innerUv = m_Sprite->InnerUv();
    patch.border = m_Sprite->Border() * UnitsPerPixel() * m_BorderScale;
    // Without a border the centre is the whole picture, so it is drawn whatever the setting.
    patch.fillCenter = m_FillCenter || !m_Sprite->HasBorder();
  }
  if (m_Type == ImageType::Filled) {
    ImageShapes::AddFilled(mesh, patch, m_FillMethod, m_FillOrigin, m_FillClockwise, m_FillAmount);
  } else if (m_Type == ImageType::Simple || !m_Sprite) {
    mesh.AddQuad(patch.area, patch.color, patch.outerUv);
  } else if (m_Type == ImageType::Sliced) {
    ImageShapes::AddSliced(mesh, patch);
  } else {
    // One tile is the picture without its borders, the same length that Unstretch repeats.
    const Vector2 borders{patch.border.x + patch.border.z, patch.border.y + patch.border.w};
    ImageShapes::AddTiled(mesh, patch, NativeSize() * m_BorderScale - borders);
  }
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Handle<Camera> camera) {
  if (m_AlphaHitThreshold <= 0) return true;
  const auto texture = MainTexture().As<ImageTexture>();
  // Without pixels to read, the picture counts as fully opaque. Past this line m_Sprite is set,
  // since MainTexture takes its texture from it.
  if (!texture) return m_AlphaHitThreshold <= 1;
  const auto local = LocalPointAt(screenPoint, camera);
  const Rect area = PictureArea();
  if (!local || !area.Contains(*local)) return false;

  Vector2 fraction = (*local - area.Min()) / area.Size();
  if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled) {
    const Vector4 border = m_Sprite->Border() * UnitsPerPixel() * m_BorderScale;
    for (const int axis : {0, 1}) {
      const float length = NativeSize()[axis] * m_BorderScale;
      const float size = area.Size()[axis];
      const bool tiled = m_Type == ImageType::Tiled;
      // Turns the share of the drawn size into units, undoes the stretching, and divides by the
      // picture's length to get a share of the sprite.
      fraction[axis] = Unstretch(fraction[axis] * size, size, length, border[axis], border[axis + 2], tiled) / length;
    }
  }
  const Vector2 pixel = m_Sprite->GetRect().Min() + m_Sprite->GetRect().Size() * fraction;
  return texture->Pixel(FloorToInt(pixel.x), FloorToInt(pixel.y)).a >= m_AlphaHitThreshold;
}

REFLECT_ENUM(ImageType, Simple, Sliced, Tiled, Filled)
REFLECT_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

REFLECT(Image, type) {
  type.Saved("m_Sprite", &Image::m_Sprite);
  type.Saved("m_Type", &Image::m_Type);
  type.Saved("m_PreserveAspect", &Image::m_PreserveAspect);
  type.Saved("m_FillCenter", &Image::m_FillCenter);
  type.Saved("m_BorderScale", &Image::m_BorderScale);
  type.Saved("m_FillMethod", &Image::m_FillMethod);
  type.Saved("m_FillOrigin", &Image::m_FillOrigin);
  type.Saved("m_FillClockwise", &Image::m_FillClockwise);
  type.Saved("m_FillAmount", &Image::m_FillAmount);
  type.Saved("m_AlphaHitThreshold", &Image::m_AlphaHitThreshold);
  type.Property("Sprite", &Image::GetSprite, &Image::SetSprite);
  type.Property("Type", &Image::GetImageType, &Image::SetImageType);
  type.Property("PreserveAspect", &Image::PreservesAspect, &Image::SetPreserveAspect);
  type.Property("FillCenter", &Image::FillsCenter, &Image::SetFillCenter);
  type.Property("BorderScale", &Image::BorderScale, &Image::SetBorderScale);
  type.Property("FillMethod", &Image::GetFillMethod, &Image::SetFillMethod);
  type.Property("FillOrigin", &Image::FillOrigin, &Image::SetFillOrigin);
  type.Property("FillClockwise", &Image::FillsClockwise, &Image::SetFillClockwise);
  type.Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount);
  type.Property("AlphaHitThreshold", &Image::AlphaHitThreshold, &Image::SetAlphaHitThreshold);
}

}  // namespace Runtime
