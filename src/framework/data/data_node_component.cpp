#include "framework/data/data_node_component.h"

#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

Value DataNodeComponent::GetData(const std::string& path) const {
  const auto node = m_Values.find(path);
  return node == m_Values.end() ? Value() : node->second;
}

void DataNodeComponent::RemoveNode(const std::string& path) {
  const std::string below = path + ".";
  std::erase_if(m_Values, [&](const auto& node) { return node.first == path || node.first.starts_with(below); });
}

REFLECT(DataNodeComponent, type) {
  type.Method("GetData", &DataNodeComponent::GetData);
  type.Method("SetData", &DataNodeComponent::SetData);
  type.Method("RemoveNode", &DataNodeComponent::RemoveNode);
  type.Method("Clear", &DataNodeComponent::Clear);
}

}  // namespace Framework
