/*
 * Hashes all but the geometry as it arrives, and lists the geometry for MatchesShown to compare,
 * entry by entry, with the shown frame's list. Restart goes before a frame's Add calls, and
 * MarkShown after MatchesShown, which fills in the digests that the next comparison reads.
 */
#include "runtime/render/gl/frame_print.h"

#include <xxhash.h>

#include "runtime/render/geometry.h"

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
  m_Contents.clear();
}

void FramePrint::Add(const void* data, size_t size) { XXH3_64bits_update(m_State->hash, data, size); }

void FramePrint::Add(const GpuGeometry& geometry) {
  // A buffer drawn in several batches is compared once.
  if (!m_Contents.empty() && m_Contents.back().version == geometry.Version()) return;
  m_Contents.push_back({&geometry, geometry.Version(), geometry.Sketch(), std::nullopt});
}

bool FramePrint::MatchesShown() {
  bool same = !m_Refused && !m_Forgotten && m_Contents.size() == m_Shown.size() &&
              XXH3_64bits_digest(m_State->hash) == m_ShownDigest;
  // Each is compared even once the frame is known to differ, so that the next frame can be compared with this one.
  for (size_t i = 0; i < m_Contents.size(); ++i) {
    same = Compare(m_Contents[i], i < m_Shown.size() ? &m_Shown[i] : nullptr) && same;
  }
  return same;
}

bool FramePrint::Compare(Content& now, const Content* shown) const {
  if (shown && shown->version == now.version) {
    now.digest = shown->digest;
    now.moving = shown->moving;
    return true;
  }
  const bool alike = shown && shown->sketch == now.sketch;
  now.moving = shown && !alike;
  // Say a buffer is edited every frame, but its sketch changes only in frames 2 and 3. Frame 2 is
  // digested, as frame 1 was not moving; frame 3 is not. Frame 4 is digested again but finds no
  // digest in frame 3, so frame 5 is the first that can match.
  if (alike || !shown || !shown->moving) now.digest = now.geometry->ContentDigest();
  return alike && shown->digest && shown->digest == now.digest;
}

void FramePrint::MarkShown() {
  m_Forgotten = m_Refused;
  m_ShownDigest = XXH3_64bits_digest(m_State->hash);
  // Swapping keeps the memory of both lists; Restart clears the older one.
  std::swap(m_Contents, m_Shown);
}

}  // namespace Runtime
