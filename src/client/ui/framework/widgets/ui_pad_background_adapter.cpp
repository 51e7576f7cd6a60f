/*
 * Measures how wide a picture appears in the units of the root canvas and enlarges this node until
 * the two widths match. A request passes a once-a-frame gate, then the measurement, then a
 * comparison with the cached widths, and only after that touches the transform. Forcing skips the
 * gate and the comparisons, but neither the measurement nor the rule against shrinking.
 */
#include "client/ui/framework/widgets/ui_pad_background_adapter.h"

#include "client/services/cameras/camera_manager.h"
#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/render/texture.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/graphics/raw_image.h"

namespace Engine {

using namespace Runtime;

namespace {

constexpr float kNoScale = 0.000001f;
constexpr float kScaleStep = 0.001f;
// The layouts keep the top of a scaled background where the design had it.
constexpr float kShiftPerScale = 382;
constexpr float kShiftOffset = 388.2f;

// The native size of the sprite or texture. It is zero for other graphics or an empty one, which
// MeasureWidthFill takes as nothing to measure.
Vector2 DesignSize(const Graphic& graphic) {
  if (const auto* image = dynamic_cast<const Image*>(&graphic); image && image->GetSprite())
    return image->GetSprite()->GetRect().Size();
  if (const auto* raw = dynamic_cast<const RawImage*>(&graphic); raw && raw->GetTexture())
    return raw->GetTexture()->Size();
  return {};
}

bool Near(int a, int b) { return std::abs(a - b) <= UIPadBackgroundAdapter::PixelWidthTolerance; }

// The scale at which a picture that shows `shown` at scale `current` is as wide as the canvas; 0 when it shows nothing.
float ScaleToFill(float canvas, float shown, float current) {
  // The result is an absolute scale, not a factor on the current one: a picture 1200 wide at scale
  // 1.2 is 1000 unscaled, so a canvas of 1600 gives 1.6.
  const float unscaled = shown / current;
  return unscaled > 0 ? canvas / unscaled : 0;
}

}  // namespace

void UIPadBackgroundAdapter::ResolveAspectReference() {
  if (m_AspectReference) return;
  m_AspectReference = GetComponent<Image>();
  if (!m_AspectReference) m_AspectReference = GetComponent<RawImage>();
}

void UIPadBackgroundAdapter::Start() {
  if (m_AutoAdapt) RequestApplyWidthFill(false);
}

void UIPadBackgroundAdapter::RequestApplyWidthFill(bool forceRefresh) {
  // Only CacheMeasure sets the frame mark, so a request that found nothing to measure can be
  // repeated within the same frame.
  if (!forceRefresh && m_LastApplyFrame == Time::FrameCount()) return;
  ApplyWidthFill(forceRefresh);
}

std::optional<UIPadBackgroundAdapter::WidthMeasure> UIPadBackgroundAdapter::MeasureWidthFill() {
  const auto scaler = CameraManager::Instance()->GetCanvasScaler();
  const auto root = scaler ? scaler->GetGameObject()->GetRectTransform() : nullptr;
  const float canvas = root ? root->GetRect().width : 0;
  if (canvas <= 0) return std::nullopt;
  ResolveAspectReference();
  const Vector2 design = m_AspectReference ? DesignSize(*m_AspectReference) : Vector2();
  if (design.x <= 0) return std::nullopt;

  // What an aspect-preserving image really shows.
  const Rect area = m_AspectReference->GetRect();
  float width = area.width;
  const auto* image = dynamic_cast<const Image*>(m_AspectReference.Get());
  // A 2000 by 1000 sprite in an 1800 by 600 area is drawn 2 * 600 = 1200 wide, so 1200 counts and
  // not 1800.
  if (design.y > 0 && image && image->PreservesAspect()) width = std::min(width, design.x / design.y * area.height);
  const float rootScale = root->WorldScale().x;
  // Dividing by the root's world scale turns the width into canvas units, which makes it
  // comparable with the canvas width.
  const float shown = width * m_AspectReference->GetTransform()->WorldScale().x / (rootScale > 0 ? rootScale : 1);
  const WidthMeasure measure{canvas, shown, RoundToInt(canvas), RoundToInt(shown)};
  if (measure.targetPixels <= 0 || measure.refPixels <= 0) return std::nullopt;
  return measure;
}

void UIPadBackgroundAdapter::ApplyWidthFill(bool forceRefresh) {
  const auto measure = MeasureWidthFill();
  if (!measure) return;
  const auto [canvas, shown, targetPixels, refPixels] = *measure;
  if (!forceRefresh) {
    // The cached picture width was measured before any scaling. The first request after a scaling
    // therefore misses here and is caught by the next check, which caches the widths that now
    // match.
    if (m_HasCachedMeasure && Near(targetPixels, m_CachedTargetPixels) && Near(refPixels, m_CachedRefPixels)) return;
    if (Near(refPixels, targetPixels)) return CacheMeasure(targetPixels, refPixels, 1);
  }

  const Handle<Transform> node = GetTransform();
  // A scale of practically zero counts as 1, since ScaleToFill divides by it.
  const float current = std::abs(node->LocalScale().x) < kNoScale ? 1 : node->LocalScale().x;
  const float scale = ScaleToFill(canvas, shown, current);
  // Never smaller.
  if (scale <= 1) return;
  if (forceRefresh || std::abs(scale - current) >= kScaleStep) {
    node->SetLocalScale({scale, scale, 1});
    if (m_YAvailable) {
      Vector3 position = node->LocalPosition();
      // At scale 1.2 this is 458.4 - 388.2 = 70.2, so y becomes -70.2. Up to a scale of about
      // 1.016 the difference is not positive and y is 0.
      position.y = -std::max(0.0f, kShiftPerScale * scale - kShiftOffset);
      node->SetLocalPosition(position);
    }
  }
  CacheMeasure(targetPixels, refPixels, scale);
}

// Both marks have to go: with the frame mark left in place, an unforced request later in the same
// frame would still be turned away.
void UIPadBackgroundAdapter::InvalidateWidthFill() {
  m_HasCachedMeasure = false;
  m_LastApplyFrame = -1;
}

void UIPadBackgroundAdapter::SetAspectReference(Handle<Graphic> graphic) {
  m_AspectReference = graphic;
  InvalidateWidthFill();
}

void UIPadBackgroundAdapter::SetTargetY(float y) {
  m_TargetY = y;
  m_YAvailable = true;
}

void UIPadBackgroundAdapter::CacheMeasure(int targetPixels, int refPixels, float) {
  m_HasCachedMeasure = true;
  m_CachedTargetPixels = targetPixels;
  m_CachedRefPixels = refPixels;
  m_LastApplyFrame = Time::FrameCount();
}

REFLECT(UIPadBackgroundAdapter, type) {
  type.Saved("m_AspectReference", &UIPadBackgroundAdapter::m_AspectReference);
  type.Saved("m_AutoAdapt", &UIPadBackgroundAdapter::m_AutoAdapt);
  type.Saved("m_TargetY", &UIPadBackgroundAdapter::m_TargetY);
  type.Saved("m_YAvailable", &UIPadBackgroundAdapter::m_YAvailable);
  type.Method("InvalidateWidthFill", &UIPadBackgroundAdapter::InvalidateWidthFill);
  type.Method("RequestApplyWidthFill", &UIPadBackgroundAdapter::RequestApplyWidthFill, Defaults(false));
  type.Method("ApplyWidthFill", &UIPadBackgroundAdapter::ApplyWidthFill, Defaults(false));
  type.Method("SetAspectReference", &UIPadBackgroundAdapter::SetAspectReference);
  type.Method("SetAutoAdapt", &UIPadBackgroundAdapter::SetAutoAdapt);
  type.Method("SetTargetY", &UIPadBackgroundAdapter::SetTargetY);
  type.Property("AutoAdapt", &UIPadBackgroundAdapter::AutoAdapt);
}

}  // namespace Engine
