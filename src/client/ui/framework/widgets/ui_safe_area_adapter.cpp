/*
 * Records the node's offsets once and rewrites them by the current mode, the enabled edges and the
 * platform's insets. Both rules start from that record or from fixed anchors, not from the offsets
 * last written, so applying them repeatedly does not make the node drift. ApplySafeArea makes sure
 * the record exists, runs the rule, and lets a pad background adapter on the same node follow.
 */
#include "client/ui/framework/widgets/ui_safe_area_adapter.h"

#include "client/platform/platform_component.h"
#include "client/shell/component_manager.h"
#include "client/ui/framework/widgets/ui_pad_background_adapter.h"
#include "framework/base/log.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"

namespace Engine {

using namespace Runtime;

namespace {

constexpr float kAspectTolerance = 0.01f;

}  // namespace

std::tuple<float, float> UISafeAreaAdapter::GetCurrentSafeArea() const {
  // The handle is static, so one successful lookup serves all adapters, while a failed one is
  // tried again at the next call.
  if (!s_Platform) s_Platform = ComponentManager::GetComponent<PlatformComponent>();
  if (!s_Platform) {
    Framework::Log::Warning("UISafeAreaAdapter: GameMain.Platform is null, using default values");
    return {0, 0};
  }
  return s_Platform->GetTopAndBottom();
}

void UISafeAreaAdapter::Initialize() {
  if (m_IsInitialized) return;
  m_RectTransform = GetGameObject()->GetRectTransform();
  if (m_RectTransform) {
    m_OriginalOffsetMax = m_RectTransform->OffsetMax();
    m_OriginalOffsetMin = m_RectTransform->OffsetMin();
    m_OriginalSizeDelta = m_RectTransform->SizeDelta();
  }
  m_IsInitialized = true;
}

void UISafeAreaAdapter::ApplySafeArea(bool forced) {
  // Clearing the flag makes Initialize record again, and what it then records includes anything an
  // earlier application wrote.
  if (forced) m_IsInitialized = false;
  Initialize();
  if (!m_RectTransform) return;
  switch (m_SafeAreaMode) {
    case SafeAreaMode::Normal:
      ApplyNormal();
      break;
    case SafeAreaMode::Reverse:
      ApplyReverse();
      break;
  }
  if (!m_PadAdapter) m_PadAdapter = GetComponent<UIPadBackgroundAdapter>();
  // Comes after the offsets, because they can change the width that the adapter measures.
  if (m_PadAdapter && !m_PadAdapter->AutoAdapt()) m_PadAdapter->RequestApplyWidthFill(forced);
}

// The insets are asked for, as the reverse rule does, though only the anchors matter here.
void UISafeAreaAdapter::ApplyNormal() {
  GetCurrentSafeArea();
  // An enabled edge gets offset 0 and so lies on its anchor; a disabled edge and both sides keep
  // their recorded offsets.
  m_RectTransform->SetOffsets({m_OriginalOffsetMin.x, m_EnableBottomSafeArea ? 0 : m_OriginalOffsetMin.y},
                              {m_OriginalOffsetMax.x, m_EnableTopSafeArea ? 0 : m_OriginalOffsetMax.y});
}

void UISafeAreaAdapter::ApplyReverse() {
  const auto [top, bottom] = GetCurrentSafeArea();
  const float up = m_EnableTopSafeArea ? top : 0;
  const float down = m_EnableBottomSafeArea ? bottom : 0;
  const Vector2 shift = m_ReverseOffset;
  if (m_KeepAnchor) {
    // With no shift, a bottom offset of 10 and an inset of 34 give -24, and a top offset of -5 and
    // an inset of 44 give 39: both edges move outwards.
    m_RectTransform->SetOffsets({m_OriginalOffsetMin.x + shift.x, m_OriginalOffsetMin.y + shift.y - down},
                                {m_OriginalOffsetMax.x + shift.x, m_OriginalOffsetMax.y + shift.y + up});
  } else {
    // Stretched over the parent, the node ignores its recorded offsets and sticks out by the
    // insets alone.
    m_RectTransform->SetAnchors({0, 0}, {1, 1});
    m_RectTransform->SetOffsets({shift.x, shift.y - down}, {shift.x, shift.y + up});
  }
  if (m_KeepAspectRatio) KeepAspectRatio();
}

// Kept as it is: the full size goes into the size delta, whatever the anchors.
void UISafeAreaAdapter::KeepAspectRatio() {
  const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
  const Vector2 size = m_RectTransform->Size();
  if (size.y <= 0 || std::abs(aspect - size.x / size.y) <= kAspectTolerance) return;
  // One side grows and neither shrinks. For a screen aspect of 2, a size of 1500 by 1000 yields
  // 2000 by 1000, and 2400 by 1000 yields 2400 by 1200.
  m_RectTransform->SetSizeDelta(aspect * size.y > size.x ? Vector2(aspect * size.y, size.y)
                                                         : Vector2(size.x, size.x / aspect));
}

void UISafeAreaAdapter::SetSafeAreaMode(SafeAreaMode mode) {
  m_SafeAreaMode = mode;
  ApplySafeArea(false);
}

void UISafeAreaAdapter::SetReverseModeSettings(Vector2 offset, bool keepAspectRatio) {
  m_ReverseOffset = offset;
  m_KeepAspectRatio = keepAspectRatio;
  // In the other mode the settings are just kept, and they take effect when Reverse is next
  // applied.
  if (m_SafeAreaMode == SafeAreaMode::Reverse) ApplySafeArea(false);
}

void UISafeAreaAdapter::SetMinSafeArea(float minTop, float minBottom) {
  m_MinTopSafeArea = minTop;
  m_MinBottomSafeArea = minBottom;
  ApplySafeArea(false);
}

REFLECT_ENUM(UISafeAreaAdapter::SafeAreaMode, Normal, Reverse)

REFLECT(UISafeAreaAdapter, type) {
  type.Saved("m_SafeAreaMode", &UISafeAreaAdapter::m_SafeAreaMode);
  type.Saved("m_EnableTopSafeArea", &UISafeAreaAdapter::m_EnableTopSafeArea);
  type.Saved("m_EnableBottomSafeArea", &UISafeAreaAdapter::m_EnableBottomSafeArea);
  type.Saved("m_MinTopSafeArea", &UISafeAreaAdapter::m_MinTopSafeArea);
  type.Saved("m_MinBottomSafeArea", &UISafeAreaAdapter::m_MinBottomSafeArea);
  type.Saved("m_ReverseOffset", &UISafeAreaAdapter::m_ReverseOffset);
  type.Saved("m_KeepAnchor", &UISafeAreaAdapter::m_KeepAnchor);
  type.Saved("m_KeepAspectRatio", &UISafeAreaAdapter::m_KeepAspectRatio);
}

}  // namespace Engine
