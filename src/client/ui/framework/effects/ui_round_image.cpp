/*
 * Keeps a private copy of the rounded-corner material in step with the image's size, sprite and
 * radii. Validate makes the copy and hands it to the graphic, and has to succeed before Refresh
 * can write anything, so enabling and changed saved fields run the two in that order. The setters
 * and size changes need Refresh alone. The copy belongs to this component, which takes it off the
 * graphic and destroys it at the end.
 */
#include "client/ui/framework/effects/ui_round_image.h"

#include "client/ui/framework/binding/widget_type.h"
#include "framework/base/log.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;

namespace {

struct Ids {
  PropertyId mode{"_Mode"};
  PropertyId widthHeightRadius{"_WidthHeightRadius"};
  PropertyId outerUv{"_OuterUV"};
  PropertyId useOuterUv{"_SdfUseOuterUV"};
  PropertyId halfSize{"_halfSize"};
  PropertyId r{"_r"};
  PropertyId rect2props{"_rect2props"};
};

// Built at the first call and then shared by every instance, so the names are looked up once.
const Ids& PropertyIds() {
  static const Ids ids;
  return ids;
}

// The two diagonals along which the independent shape is measured.
constexpr Vector2 WNorm{0.7071068f, -0.7071068f};
constexpr Vector2 HNorm{0.7071068f, 0.7071068f};

}  // namespace

void UIRoundImage::SetMode(UIRoundImageCornerMode mode) {
  if (mode == m_Mode) return;
  m_Mode = mode;
  Refresh();
}

void UIRoundImage::SetRadius(float radius) {
  if (Maths::Approximately(radius, m_Radius)) return;
  m_Radius = radius;
  Refresh();
}

// Compares the squared distance: radii that together moved less than 0.00001 count as unchanged.
void UIRoundImage::SetRadii(Vector4 radii) {
  if ((radii - m_Radii).SqrMagnitude() < 1e-10f) return;
  m_Radii = radii;
  Refresh();
}

void UIRoundImage::OnEnable() {
  Validate();
  Refresh();
}

// A clip has written its settings where they are kept: it is prepared and refreshed, as an edit of the settings is.
void UIRoundImage::OnSavedFieldsChanged() {
  Behaviour::OnSavedFieldsChanged();
  Validate();
  Refresh();
}

// A size change while disabled is skipped, since OnEnable refreshes with the size of that moment.
void UIRoundImage::OnRectSizeChanged() {
  if (IsActiveAndEnabled() && m_Material) Refresh();
}

void UIRoundImage::Validate() {
  if (!m_Material) {
    if (!m_BaseMaterial) {
      Framework::Log::Warning(
          "[UIRoundImage] Base Material not assigned. Assign a material in the Inspector (e.g. "
          "Main/Materials/misc/UIRoundedCorners). ({})",
          GetGameObject()->Name());
      return;
    }
    // The copy keeps one image's size and radii out of the base material, which others may share.
    // Later calls keep the copy already made.
    m_Material = m_BaseMaterial->Copy();
  }
  if (!m_Image) m_Image = GetComponent<Graphic>();
  if (!m_Image) return;
  m_Image->SetMaterial(m_Material);
  TakeOuterUv();
}

void UIRoundImage::TakeOuterUv() {
  if (const auto image = m_Image.As<Image>(); image && image->GetSprite()) m_OuterUV = image->GetSprite()->OuterUv();
}

// Starts at the point of the top edge where the first radius ends and walks along the diagonals to
// the shape's centre; x and y are that centre from the rect's middle, a and b the half-lengths.
// For 200 by 100 with radii of 40, a and b are about 77.8, c about 84.9, and x and y come to 0.
Vector4 UIRoundImage::Rect2Props(Vector2 size, Vector4 radii) {
  const float w = size.x, h = size.y;
  const float a = 0.5f * (w * WNorm.x + (radii.z + radii.x - h) * WNorm.y);
  const float b = 0.5f * (w * HNorm.x + (h - radii.w - radii.y) * HNorm.y);
  const float c = (w - radii.x - radii.y) * HNorm.x;
  const float x = radii.x - w / 2 + HNorm.x * c + WNorm.x * a - HNorm.x * b;
  const float y = h / 2 + HNorm.y * c + WNorm.y * a - HNorm.y * b;
  return {x, y, a, b};
}

void UIRoundImage::Refresh() {
  // A setter may run before the first enabling: its value stays in the field and reaches the
  // material when OnEnable refreshes.
  if (!m_Material || !m_Image) return;
  TakeOuterUv();
  const Vector2 size = GetTransform().As<RectTransform>()->Size();
  const auto& ids = PropertyIds();
  m_Material->SetFloat(ids.mode, static_cast<float>(m_Mode));
  m_Material->SetVector(ids.outerUv, m_OuterUV);
  m_Material->SetFloat(ids.useOuterUv, m_UseOuterUV ? 1.0f : 0.0f);
  if (m_Mode == UIRoundImageCornerMode::Uniform) {
    // The radius goes in doubled: 40 is written as 80.
    m_Material->SetVector(ids.widthHeightRadius, {size.x, size.y, 2 * m_Radius, 0});
  } else {
    m_Rect2Props = Rect2Props(size, m_Radii);
    m_Material->SetVector(ids.rect2props, m_Rect2Props);
    m_Material->SetVector(ids.halfSize, {size.x / 2, size.y / 2, 0, 0});
    m_Material->SetVector(ids.r, m_Radii);
  }
}

void UIRoundImage::OnDestroy() {
  // The graphic lets go of the copy before it is destroyed, so it is not left drawing with a dead
  // material.
  if (m_Image) m_Image->SetMaterial(nullptr);
  Destroy(m_Material);
  m_Material = nullptr;
  m_Image = nullptr;
}

REFLECT_ENUM(UIRoundImageCornerMode, Uniform, Independent)

ZUVI_WIDGET_KIND(UIWidgetType::UIRoundImage, UIRoundImage)

REFLECT(UIRoundImage, type) {
  type.Saved("m_BaseMaterial", &UIRoundImage::m_BaseMaterial);
  type.Saved("m_Mode", &UIRoundImage::m_Mode);
  type.Saved("m_Radius", &UIRoundImage::m_Radius);
  type.Saved("m_Radii", &UIRoundImage::m_Radii);
  type.Saved("m_UseOuterUV", &UIRoundImage::m_UseOuterUV);
  type.Property("Mode", &UIRoundImage::Mode, &UIRoundImage::SetMode);
  type.Property("Radius", &UIRoundImage::Radius, &UIRoundImage::SetRadius);
  type.Property("Radii", &UIRoundImage::Radii, &UIRoundImage::SetRadii);
  type.Method("Validate", &UIRoundImage::Validate);
  type.Method("Refresh", &UIRoundImage::Refresh);
}

}  // namespace Engine
