#pragma once

#include <vector>

#include "runtime/scene/behaviour.h"

namespace Engine {

class UIButton;

// Turns the pages of a showcase: the button of each page shows the next one, the last page's the first.
class ShowcasePager final : public Runtime::Behaviour {
 public:
  void ShowPage(int index);

 private:
  REFLECTED(ShowcasePager);

  void Start() override;

  std::vector<Runtime::Handle<Runtime::GameObject>> m_Pages;
  std::vector<Runtime::Handle<UIButton>> m_Buttons;
};

}  // namespace Engine
