#include "client/platform/native/native_handler.h"

#include "framework/base/log.h"
#include "runtime/core/scoped.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

std::shared_ptr<NativeCallParam> NativeCallParam::Create(std::optional<std::string> data) {
  auto param = Framework::ReferencePool::Acquire<NativeCallParam>();
  param->m_DataStr = std::move(data);
  return param;
}

std::vector<NativeHandler::NativeHandlerAttribute>& NativeHandler::Declared() {
  return Immortal<std::vector<NativeHandlerAttribute>>();
}

int NativeHandler::CallMethod(const std::string& action, const NativeCallParam& param) {
  if (!m_MethodInfos) m_MethodInfos = BuildActionTable();
  const auto found = m_MethodInfos->find(action);
  if (found != m_MethodInfos->end()) return found->second(param);
  Log::Error("[Native Handler]Invalid action name:{}", action);
  return -1;
}

NativeHandler::ActionTable NativeHandler::BuildActionTable() {
  ActionTable table;
  for (const auto& [action, member] : Actions()) {
    if (table.emplace(action, member).second) continue;
    Log::Error("duplicated native action {} in {}", action, Type::Of(typeid(*this)).ShortName());
  }
  return table;
}

}  // namespace Engine
