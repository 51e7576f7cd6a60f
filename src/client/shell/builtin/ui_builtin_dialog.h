#pragma once

#include "client/ui/framework/forms/ui_form_base.h"

namespace GamePlay {

// The logic of the built-in two-button dialog, which BuiltinDataComponent fills from its widget binder and closes.
// It needs nothing beyond the form base.
class UIBuiltinDialog final : public Engine::UIFormBase {
 private:
  REFLECTED(UIBuiltinDialog);
};

}  // namespace GamePlay
