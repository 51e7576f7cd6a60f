#pragma once

#include "runtime/scene/behaviour.h"

namespace Runtime {
class TextAsset;
}

namespace Engine {

// Gives the emoji labels their table when it wakes. The start scene holds one, so every scene after it has the table.
class EmojiTableLoader final : public Runtime::Behaviour {
 private:
  REFLECTED(EmojiTableLoader);

  void Awake() override;

  Runtime::Handle<Runtime::TextAsset> m_Table;
};

}  // namespace Engine
