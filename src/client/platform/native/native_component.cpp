#include "client/platform/native/native_component.h"

#include "client/platform/native/native_handler.h"
#include "framework/base/log.h"
#include "runtime/core/json.h"
#include "runtime/core/scoped.h"
#include "runtime/core/text.h"
#include "runtime/os/java.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

std::optional<NativeData> Decode(std::string_view message) {
  try {
    const JsonNode root = JsonNode::Parse(message, "native message");
    const auto params = root.Find("Params");
    return NativeData{root["FunctionName"].Text(),
                      params && !params->IsNull() ? std::optional(params->Text()) : std::nullopt};
  } catch (const Error&) {
    // The parser's words may quote the message, and that may hold a token.
    Log::Error("Invalid native message of {} bytes", message.size());
    return std::nullopt;
  }
}

}  // namespace

void NativeComponent::Awake() {
  FrameworkComponent::Awake();
  for (const auto& [model, create] : NativeHandler::Declared()) {
    if (!m_Handlers.emplace(model, create()).second) throw Error("duplicated native handler for name:{}", model);
  }
  Java::OnMessage().Add({this, &NativeComponent::OnJavaMessage});
}

void NativeComponent::OnJavaMessage(const std::string& objectName, const std::string& methodName,
                                    const std::string& text) {
  if (objectName == Name() && methodName == "OnCallKiln") OnCallKiln(text);
}

void NativeComponent::OnCallKiln(std::string_view message) {
  if (auto data = Decode(message)) HandleNative(data->FunctionName, std::move(data->Params));
}

int NativeComponent::HandleNative(const std::string& funcName, std::optional<std::string> json) {
  const auto pieces = Split(funcName, '.');
  const auto handler = pieces.size() == 2 ? m_Handlers.find(pieces[0]) : m_Handlers.end();
  if (handler == m_Handlers.end()) {
    Log::Error("Invalid function name:{}", funcName);
    return -1;
  }
  auto param = NativeCallParam::Create(std::move(json));
  const ScopeExit release([&] { Framework::ReferencePool::Release(std::move(param)); });
  return handler->second->CallMethod(pieces[1], *param);
}

REFLECT(NativeComponent, type) {}

}  // namespace Engine
