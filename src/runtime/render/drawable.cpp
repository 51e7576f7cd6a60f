#include "runtime/render/drawable.h"

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"

namespace Runtime {
namespace {

// In the order they were set to be drawn. One that leaves is replaced by null, until there are many such gaps.
struct Roster {
  std::vector<Drawable*> drawn;
  size_t gaps = 0;
};

}  // namespace

void DrawQueue::Add(std::span<const Vertex> vertices, std::span<const uint32_t> indices, const DrawState& state,
                    const Matrix4& toWorld) {
  if (std::ranges::all_of(vertices, &SlimVertex::Holds)) {
    const std::span<SlimVertex> placed = AddSlimInWorld(vertices.size(), indices, state);
    if (placed.empty()) return;
    std::ranges::transform(vertices, placed.begin(), [&toWorld](const Vertex& vertex) {
      return SlimVertex{toWorld.MultiplyPointAffine(vertex.position), vertex.color, vertex.uv0};
    });
    return;
  }
  const std::span<Vertex> placed = AddInWorld(vertices.size(), indices, state);
  if (placed.empty()) return;
  std::ranges::transform(vertices, placed.begin(), [&toWorld](Vertex vertex) {
    vertex.position = toWorld.MultiplyPointAffine(vertex.position);
    return vertex;
  });
}

void Drawable::SetDrawn(bool drawn) {
  if (drawn == m_Slot.has_value()) return;
  Roster& roster = Immortal<Roster>();
  if (!drawn) {
    roster.drawn[*std::exchange(m_Slot, std::nullopt)] = nullptr;
    ++roster.gaps;
    return;
  }
  if (roster.gaps > roster.drawn.size() / 2) {
    std::erase(roster.drawn, nullptr);
    for (size_t slot = 0; Drawable * staying : roster.drawn) staying->m_Slot = slot++;
    roster.gaps = 0;
  }
  m_Slot = roster.drawn.size();
  roster.drawn.push_back(this);
}

void Drawable::SubmitAll(DrawQueue& queue) {
  const std::vector<Drawable*>& drawn = Immortal<Roster>().drawn;
  // By index: whoever listens to the console may enable or disable something.
  for (size_t slot = 0; slot < drawn.size(); ++slot) {
    if (drawn[slot]) Guarded([&] { drawn[slot]->Submit(queue); });
  }
}

}  // namespace Runtime
