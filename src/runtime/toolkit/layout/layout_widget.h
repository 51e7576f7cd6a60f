#pragma once

#include "runtime/toolkit/canvas/widget.h"
#include "runtime/toolkit/layout/layout.h"

namespace Runtime {

// The base of the layout components: whatever happens to one has its object laid out again.
class LayoutWidget : public Widget {
 public:
  void SetLayoutDirty() { Layout::MarkDirty(*GetRectTransform()); }

 protected:
  LayoutWidget() = default;

  template <class T>
  void Change(T& setting, std::type_identity_t<T> value) {
    if (Assign(setting, value)) SetLayoutDirty();
  }

  void OnEnable() override { SetLayoutDirty(); }
  void OnDisable() override { SetLayoutDirty(); }
  void OnRectSizeChanged() override { SetLayoutDirty(); }
  void OnAnimated() override { SetLayoutDirty(); }
};

}  // namespace Runtime
