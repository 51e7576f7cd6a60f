#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/foundation/singleton.h"
#include "runtime/core/event.h"
#include "runtime/core/object.h"

namespace Engine {

// How an entry to a system of the game shows. There is no 0.
enum class UIState { Hidden = 1, Disabled = 2, Open = 3 };

// The systems known to be open, for the whole process, and the event that tells the gated entries when one opens.
// The scripts feed it.
class UISystemOpenManager final : public Singleton<UISystemOpenManager> {
 public:
  UIState GetUIState(const std::string& key, UIState fallback) const;
  // Systems that were open already: their entries open without their animation.
  void InitStates(const std::vector<std::string>& keys);
  // A system that has just opened: its entries play their animation when their data asks for one.
  void SetUIState(const std::string& key);

  // Key, state, and whether it is a fresh opening.
  Runtime::Event<const std::string&, UIState, bool> OnSystemStateChanged;

 private:
  friend Singleton;
  REFLECTED(UISystemOpenManager);
  UISystemOpenManager() = default;

  void Record(const std::string& key, bool isSet);

  std::map<std::string, UIState, std::less<>> m_systemState;
};

}  // namespace Engine
