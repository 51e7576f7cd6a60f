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
