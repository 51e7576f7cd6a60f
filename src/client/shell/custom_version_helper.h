#pragma once

#include "framework/base/version.h"

namespace GamePlay {

// The game's answer to the framework's questions about its version: that of the application package, and no internal
// number of its own. The start scene names it on the base component.
class CustomVersionHelper final : public Framework::IVersionHelper {
 public:
  std::string GameVersion() const override;
  int InternalGameVersion() const override { return 0; }
};

}  // namespace GamePlay
