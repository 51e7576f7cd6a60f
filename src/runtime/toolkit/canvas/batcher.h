#pragma once

#include <vector>

#include "runtime/render/drawable.h"

namespace Runtime {

// Turns pieces of geometry, given from back to front, into few draw calls. A piece joins an earlier one of the same
// state when nothing drawn between them overlaps it, so the picture is that of drawing them in order.
// It keeps its memory from one use to the next.
class Batcher {
 public:
  void Clear();
  // `bounds` is what the triangles cover.
  void Add(const DrawState& state, const Rect& bounds, std::span<const uint32_t> indices, uint32_t firstVertex);
  void Finish(std::vector<uint32_t>& indices, std::vector<Batch>& batches) const;

 private:
  struct Group {
    void Cover(const Rect& area);
    bool Overlaps(const Rect& area) const;

    DrawState state;
    std::vector<uint32_t> indices;
    std::vector<Rect> pieces;
    std::vector<Rect> runs;  // around neighbours in `pieces`, which tend to be neighbours on the screen
  };

  Group& GroupFor(const DrawState& state, const Rect& bounds);

  std::vector<Group> m_Groups;
  size_t m_Used = 0;
};

}  // namespace Runtime
