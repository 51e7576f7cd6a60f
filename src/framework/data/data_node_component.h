#pragma once

#include <string>

#include "framework/base/framework_component.h"
#include "runtime/reflect/value.h"

namespace Framework {

// A tree of values for the scripts, addressed by paths such as "player.bag.gold". It lasts until a shutdown.
class DataNodeComponent final : public FrameworkComponent {
 public:
  // Nothing when the node has no value.
  Runtime::Value GetData(const std::string& path) const;
  void SetData(const std::string& path, Runtime::Value value) { m_Values[path] = std::move(value); }
  // With all below it.
  void RemoveNode(const std::string& path);
  void Clear() { m_Values.clear(); }

 private:
  void OnShutdown() override { Clear(); }

  Runtime::ValueMap m_Values;
};

}  // namespace Framework
