#pragma once

#include "runtime/toolkit/graphics/graphic.h"

namespace Engine {

// Catches pointers over its rectangle and draws nothing.
class UIEmptyForRaycast final : public Runtime::Graphic {
 protected:
  void OnPopulateMesh(Runtime::Geometry& mesh) override { mesh.Clear(); }

 private:
  REFLECTED(UIEmptyForRaycast);
};

}  // namespace Engine
