/*
 * Sorts triangles into groups, one to a draw call, then writes them out as one index list. Add
 * asks GroupFor for a group that may take the piece, notes the area it covers and appends its
 * indices. Finish lays the groups end to end in the order they were opened, which is the drawing
 * order. A use runs from Clear through the Adds to Finish.
 */
#include "runtime/toolkit/canvas/batcher.h"

namespace Runtime {
namespace {

constexpr size_t kRunLength = 32;
// Keeps a screen with hundreds of states from costing the square of that.
constexpr size_t kMaxLookBack = 32;

}  // namespace

void Batcher::Group::Cover(const Rect& area) {
  // A run opens at pieces 0, 32, 64 and so on, so run 1 encloses pieces 32 to 63; Overlaps finds a
  // run's pieces by the same count.
  if (pieces.size() % kRunLength == 0) runs.push_back(area);
  runs.back() = runs.back().Union(area);
  pieces.push_back(area);
}

bool Batcher::Group::Overlaps(const Rect& area) const {
  for (size_t run = 0; run < runs.size(); ++run) {
    if (!runs[run].Overlaps(area)) continue;
    const size_t end = std::min(pieces.size(), (run + 1) * kRunLength);
    for (size_t piece = run * kRunLength; piece < end; ++piece) {
      if (pieces[piece].Overlaps(area)) return true;
    }
  }
  return false;
}

void Batcher::Clear() { m_Used = 0; }

void Batcher::Add(const DrawState& state, const Rect& bounds, std::span<const uint32_t> indices, uint32_t firstVertex) {
  Group& group = GroupFor(state, bounds);
  group.Cover(bounds);
  for (const uint32_t index : indices) group.indices.push_back(firstVertex + index);
}

Batcher::Group& Batcher::GroupFor(const DrawState& state, const Rect& bounds) {
  for (size_t i = m_Used; i > 0 && m_Used - i < kMaxLookBack; --i) {
    Group& earlier = m_Groups[i - 1];
    // State is compared before overlap, since a piece may lie over its own group: its indices are
    // appended last and so are drawn on top.
    if (earlier.state == state) return earlier;
    if (earlier.Overlaps(bounds)) break;
  }
  if (m_Used == m_Groups.size()) m_Groups.emplace_back();
  Group& group = m_Groups[m_Used++];
  group.state = state;
  group.indices.clear();
  group.pieces.clear();
  group.runs.clear();
  return group;
}

void Batcher::Finish(std::vector<uint32_t>& indices, std::vector<Batch>& batches) const {
  indices.clear();
  batches.clear();
  for (const Group& group : std::span(m_Groups).first(m_Used)) {
    batches.push_back(
        {group.state, static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(group.indices.size())});
    indices.insert(indices.end(), group.indices.begin(), group.indices.end());
  }
}

}  // namespace Runtime
