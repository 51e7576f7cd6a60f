#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/base/framework_component.h"

namespace Engine {

class NativeHandler;

// One message of the host layer.
struct NativeData {
  std::string FunctionName;  // "model.action"
  std::optional<std::string> Params;
};

// Receives the host layer's messages and hands each to the handler of its model. It lives in the start scene, and the
// host layer addresses it by its object's name and the method "OnCallKiln".
class NativeComponent final : public Framework::FrameworkComponent {
 public:
  // A NativeData as JSON. Anything else is logged and dropped.
  void OnCallKiln(std::string_view message);
  // The action's result; -1 when there is no such model or action.
  int HandleNative(const std::string& funcName, std::optional<std::string> json);

 private:
  void Awake() override;
  void OnJavaMessage(const std::string& objectName, const std::string& methodName, const std::string& text);

  std::map<std::string, std::shared_ptr<NativeHandler>> m_Handlers;
};

}  // namespace Engine
