/*
 * Keeps a table from widget kind to component type, indexed by the enum's value. Static
 * initialisers fill it through Enter, and Find reads it at run time, so a lookup made during
 * static initialisation may miss kinds that are not entered yet.
 */
#include "client/ui/framework/binding/widget_type.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/graphics/raw_image.h"
#include "runtime/toolkit/layout/layout_group.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Engine {

namespace {

// Relies on ChapterMainType being the last kind, with value 36 and so 37 slots. A kind added after
// it would fall outside the table.
constexpr size_t kKinds = size_t(UIWidgetType::ChapterMainType) + 1;

// Filled by static initialisers, so it is built on first use.
std::array<const Runtime::Type*, kKinds>& Components() {
  static std::array<const Runtime::Type*, kKinds> s_Components{};
  return s_Components;
}

}  // namespace

const Runtime::Type* UIWidgetTypeMap::Find(UIWidgetType kind) {
  // A negative value turns into a huge index here and fails the range check, as any unknown kind
  // does.
  const auto index = size_t(kind);
  return index < kKinds ? Components()[index] : nullptr;
}

bool UIWidgetTypeMap::Enter(UIWidgetType kind, const Runtime::Type& component) {
  // Throws for a kind outside the table; a second entry for the same kind replaces the first.
  Components().at(size_t(kind)) = &component;
  return true;
}

ZUVI_WIDGET_KIND(UIWidgetType::Transform, Runtime::RectTransform)
ZUVI_WIDGET_KIND(UIWidgetType::Image, Runtime::Image)
ZUVI_WIDGET_KIND(UIWidgetType::RawImage, Runtime::RawImage)
ZUVI_WIDGET_KIND(UIWidgetType::Group, Runtime::Transform)
ZUVI_WIDGET_KIND(UIWidgetType::CanvasGroup, Runtime::CanvasGroup)
ZUVI_WIDGET_KIND(UIWidgetType::UIRoot, Runtime::RectTransform)
ZUVI_WIDGET_KIND(UIWidgetType::Layout, Runtime::LayoutGroup)
ZUVI_WIDGET_KIND(UIWidgetType::MeshText, Runtime::TextMesh)

REFLECT_ENUM(UIWidgetType, Unknown, Transform, Image, Text, Input, Button, RawImage, Group, CanvasGroup, UIRoot, Layout,
             Dropdown, Slider, MeshText, TableView, TabBar, Icon, CircularList, ChapterCtl, UIPanel, UIToggle,
             UIItemScrollView, ItemSelector, ScrollView, Spine, Live2D, Animation, WebView, GuideMask, FoldableView,
             UIBanner, Grid, UIParticle, UIRoundImage, UITimeline, UIEffectPreview, ChapterMainType)

}  // namespace Engine
