#pragma once

#include "runtime/render/renderers/sortable.h"

namespace Runtime {

// While it is enabled, all that is drawn at or below its object sorts among itself, and as one against the rest.
class SortingGroup final : public Sortable {
 public:
  // The nearest enabled one, or null.
  static SortingGroup* AtOrAbove(const Transform* place);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class FrameQueue;

  // Its node in the collection that last met it.
  uint64_t m_Collection = 0;
  uint32_t m_Serial = 0;
};

}  // namespace Runtime
