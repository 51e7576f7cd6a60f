#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/foundation/json_facade.h"
#include "framework/pools/reference_pool.h"

namespace Engine {

// The text that came with a native message. It is pooled, and good for one dispatch.
class NativeCallParam final : public Framework::IReference {
 public:
  static std::shared_ptr<NativeCallParam> Create(std::optional<std::string> data);

  const std::optional<std::string>& Data() const { return m_DataStr; }
  template <class T>
  T GetParams() const {
    return Json::FromJson<T>(m_DataStr.value_or(""));
  }
  void Clear() override { m_DataStr.reset(); }

 private:
  std::optional<std::string> m_DataStr;
};

// Answers the native messages of one model. NativeComponent owns one of each class that has declared its model:
//
//   REFLECT(LanternHandler, type) { NativeHandler::Declare<LanternHandler>("lantern"); }
class NativeHandler {
 public:
  struct NativeHandlerAttribute {
    std::string Model;
    std::shared_ptr<NativeHandler> (*Create)();
  };

  template <class Handler>
  static void Declare(std::string model) {
    Declared().push_back(
        {std::move(model), []() -> std::shared_ptr<NativeHandler> { return std::make_shared<Handler>(); }});
  }
  static std::vector<NativeHandlerAttribute>& Declared();

  virtual ~NativeHandler() = default;

  // The action's result, which is 0 when it was handled; -1 when there is no such action.
  int CallMethod(const std::string& action, const NativeCallParam& param);

 protected:
  using Member = std::function<int(const NativeCallParam&)>;
  struct NativeActionAttribute {
    std::string Action;
    Member Run;
  };

 private:
  using ActionTable = std::map<std::string, Member>;

  // Asked once, on the first dispatch.
  virtual std::vector<NativeActionAttribute> Actions() = 0;
  ActionTable BuildActionTable();

  std::optional<ActionTable> m_MethodInfos;
};

}  // namespace Engine
