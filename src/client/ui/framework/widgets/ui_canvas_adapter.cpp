/*
 * Compares the screen's proportions with those of the reference resolution on waking and sets the
 * scaler's match to 1 or 0.
 */
#include "client/ui/framework/widgets/ui_canvas_adapter.h"

#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"

namespace Engine {

using namespace Runtime;

void UICanvasAdapter::Awake() {
  m_CanvasScaler = GetComponent<CanvasScaler>();
  if (!m_CanvasScaler) return;
  const Vector2 reference = m_CanvasScaler->ReferenceResolution();
  // A reference height of zero would make the division below meaningless.
  if (reference.y <= 0) return;
  const float screen = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
  // A 2400 by 1080 screen (2.22) against a 1920 by 1080 reference (1.78) gives 1.
  m_CanvasScaler->SetMatchWidthOrHeight(screen > reference.x / reference.y ? 1 : 0);
}

REFLECT(UICanvasAdapter, type) {}

}  // namespace Engine
