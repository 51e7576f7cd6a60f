#include "runtime/render/gl/frame_print.h"

#include <xxhash.h>

namespace Runtime {

struct FramePrint::State {
  State() { XXH3_64bits_reset(hash); }
  State(const State&) = delete;
  ~State() { XXH3_freeState(hash); }

  XXH3_state_t* hash = XXH3_createState();
};

FramePrint::FramePrint() : m_State(std::make_unique<State>()) {}

FramePrint::~FramePrint() = default;

void FramePrint::Restart() {
  XXH3_64bits_reset(m_State->hash);
  m_Refused = false;
}

void FramePrint::Add(const void* data, size_t size) { XXH3_64bits_update(m_State->hash, data, size); }

std::optional<uint64_t> FramePrint::Digest() const {
  if (m_Refused) return std::nullopt;
  return XXH3_64bits_digest(m_State->hash);
}

}  // namespace Runtime
