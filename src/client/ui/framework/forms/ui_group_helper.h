#pragma once

#include "framework/forms/ui_group.h"

namespace Runtime {
class Canvas;
}

namespace Engine {

// Shows one UI group: the canvas of the group's layer sorts it by the group's depth. The UI component puts one on each
// layer; the foundation's helpers raise a group above the others for a while and put it back.
class UIGroupHelper : public Framework::UIGroupHelperBase {
 public:
  static constexpr int DepthFactor = 10;

  void SetDepth(int depth) override;
  // Saves the depth that it had, for ResetDepth.
  void RaiseDepth(int depth);
  // Back to the saved depth. A saved depth of 0 counts as none.
  void ResetDepth();
  int Depth() const { return m_Depth; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  REFLECTED(UIGroupHelper);

  Runtime::Handle<Runtime::Canvas> Canvas();

  int m_Depth = 0;
  int m_LastDepth = 0;
  Runtime::Handle<Runtime::Canvas> m_CachedCanvas;
};

}  // namespace Engine
