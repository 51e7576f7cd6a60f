/*
 * Passes a pointer click on to the OnClick listeners, provided that Accepts admits the event.
 */
#include "runtime/toolkit/controls/button.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

void Button::OnPointerClick(PointerEventData& event) {
  if (Accepts(event)) OnClick.Raise();
}

REFLECT(Button, type) { type.SavedAndField("OnClick", &Button::OnClick); }

}  // namespace Runtime
