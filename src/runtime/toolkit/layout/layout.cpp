#include "runtime/toolkit/layout/layout.h"

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/canvas/widget.h"

namespace Runtime {
namespace Layout {
namespace {

// Arranging changes sizes that other controllers have read, so it is repeated until nothing changes. Controllers that
// never agree are left for the next frame after so many rounds.
constexpr int kMaxRounds = 8;

std::vector<Handle<RectTransform>>& DirtyRoots() { return Immortal<std::vector<Handle<RectTransform>>>(); }

// One of the three numbers of a size, as the elements of an object vote on it.
struct Vote {
  void Cast(float number, int elementPriority) {
    if (!(number >= 0) || elementPriority < priority) return;
    value = elementPriority > priority ? number : std::max(value, number);
    priority = elementPriority;
  }

  float value = 0;
  int priority = std::numeric_limits<int>::min();
};

bool HasGroup(const Transform& place) {
  bool found = false;
  ForEachEnabled<ILayoutController>(*place.GetGameObject(),
                                    [&](const ILayoutController& each) { found = found || each.ArrangesChildren(); });
  return found;
}

int DepthOf(const Transform& place) { return place.Parent() ? DepthOf(*place.Parent()) + 1 : 0; }

// Answers whether the object has any.
bool RunControllers(Handle<Transform> place, int axis) {
  bool controlled = false;
  for (const bool groups : {false, true}) {
    if (!place) break;
    ForEachEnabled<ILayoutController>(*place->GetGameObject(), [&](ILayoutController& controller) {
      controlled = true;
      if (controller.ArrangesChildren() == groups) Guarded([&] { controller.Arrange(axis); });
    });
  }
  return controlled;
}

// Unless it is to be `thorough`, it stops where there is no controller: what is dirty below that has a root of its own.
void Arrange(Handle<Transform> place, int axis, bool thorough) {
  const bool controlled = RunControllers(place, axis);
  if (!place || !(controlled || thorough)) return;
  const uint64_t before = place->SubtreeVersion();
  for (size_t i = 0; place && i < place->Children().size(); ++i) {
    const Handle<Transform> child = place->Children()[i];
    if (child->GetGameObject()->IsActiveSelf()) Arrange(child, axis, thorough);
  }
  // Children that size themselves have done so only now.
  if (place && place->SubtreeVersion() != before) RunControllers(place, axis);
}

void Rebuild(Handle<Transform> place, bool thorough) {
  for (const int axis : {0, 1}) Arrange(place, axis, thorough);
}

using Roots = std::vector<std::pair<int, Handle<RectTransform>>>;

// Into `roots`, which keeps its room, as the dirty list keeps its own: a frame that lays out allocates nothing.
void TakeOutermostFirst(Roots& roots) {
  roots.clear();
  for (const auto& root : DirtyRoots()) {
    if (root) roots.emplace_back(DepthOf(*root), root);
  }
  DirtyRoots().clear();
  std::ranges::sort(roots);
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
}

template <int Axis, float LayoutSize::* Number>
float Measured(const RectTransform& rect) {
  return Measure(rect, Axis).*Number;
}

}  // namespace

LayoutSize Measure(const RectTransform& rect, int axis) {
  Vote min, preferred, flexible;
  ForEachEnabled<ILayoutElement>(*rect.GetGameObject(), [&](ILayoutElement& element) {
    const LayoutSize size = element.SizeAlong(axis);
    min.Cast(size.min, element.LayoutPriority());
    preferred.Cast(size.preferred, element.LayoutPriority());
    flexible.Cast(size.flexible, element.LayoutPriority());
  });
  return {min.value, std::max(min.value, preferred.value), flexible.value};
}

void MarkDirty(RectTransform& rect) {
  Transform* root = &rect;
  while (root->Parent() && HasGroup(*root->Parent())) root = root->Parent().Get();
  if (root == &rect && !FindEnabled<ILayoutController>(*rect.GetGameObject())) return;
  const Handle<RectTransform> dirty = dynamic_cast<RectTransform*>(root);
  if (DirtyRoots().empty() || DirtyRoots().back() != dirty) DirtyRoots().push_back(dirty);
}

void RebuildNow(RectTransform& rect) {
  const Handle<Transform> place = &rect;
  for (int round = 0; round < kMaxRounds && place; ++round) {
    const uint64_t before = place->SubtreeVersion();
    Rebuild(place, true);
    if (place && place->SubtreeVersion() == before) return;
  }
}

// A controller that lays out again from inside a rebuild gets a list of its own.
void RebuildDirty() {
  static bool s_Rebuilding = false;
  Roots own;
  Roots& roots = s_Rebuilding ? own : Immortal<Roots>();
  const ScopedValue rebuilding(s_Rebuilding, true);
  for (int round = 0; round < kMaxRounds && !DirtyRoots().empty(); ++round) {
    TakeOutermostFirst(roots);
    for (const auto& [depth, root] : roots) {
      if (root && root->GetGameObject()->IsActiveInHierarchy()) Rebuild(root, false);
    }
  }
}

}  // namespace Layout

REFLECT_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
             LowerCenter, LowerRight)

REFLECT_STATICS("Runtime.Layout", type) {
  using namespace Layout;
  type.Static("MarkDirty", &MarkDirty);
  type.Static("RebuildNow", &RebuildNow);
  type.Static("MinWidth", &Measured<0, &LayoutSize::min>);
  type.Static("MinHeight", &Measured<1, &LayoutSize::min>);
  type.Static("PreferredWidth", &Measured<0, &LayoutSize::preferred>);
  type.Static("PreferredHeight", &Measured<1, &LayoutSize::preferred>);
}

}  // namespace Runtime
