#pragma once

#include <memory>
#include <string>

namespace Framework {

// The game's own account of its version. The start scene names it on the BaseComponent.
class IVersionHelper {
 public:
  virtual ~IVersionHelper() = default;

  virtual std::string GameVersion() const = 0;
  virtual int InternalGameVersion() const = 0;
};

// Without a helper: the application's version, and 0.
namespace Version {

void SetHelper(std::shared_ptr<IVersionHelper> helper);
std::string GameVersion();
int InternalGameVersion();

}  // namespace Version
}  // namespace Framework
