#pragma once

#include "framework/forms/ui_component.h"

namespace Engine {

// Places a new form instance under its group's layer, stretched over it and in front of the forms already there. The
// start scene names it for the UI component.
class UIFormHelper final : public Framework::DefaultUIFormHelper {
 public:
  Runtime::Handle<Framework::UIForm> CreateUIForm(Runtime::GameObject& instance, Framework::UIGroup& group,
                                                  const Runtime::Value& userData) override;
};

}  // namespace Engine
