#pragma once

#include <cstddef>

namespace Runtime {

// What the GPU has been given since the start of the last frame that was drawn.
struct RenderStats {
  int drawCalls = 0;
  size_t uploadedBytes = 0;

  static RenderStats& Current() {
    static RenderStats s_Current;
    return s_Current;
  }
};

}  // namespace Runtime
