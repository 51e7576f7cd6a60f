#pragma once

#include "runtime/reflect/saved_event.h"
#include "runtime/toolkit/controls/selectable.h"

namespace Runtime {

// Raises an event when it is clicked or tapped.
class Button : public Selectable, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData& event) override;

  SavedEvent<> OnClick;
};

}  // namespace Runtime
