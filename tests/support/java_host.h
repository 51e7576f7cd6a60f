#pragma once

#include <string>
#include <vector>

#include "runtime/os/java.h"

namespace Testing {

// A real virtual machine, which checks every call made to it, with the GameManager of tests/support/java. Making one
// also sets "platform" to "android".
class JavaHost {
 public:
  JavaHost();

  // What a method answers from now on, written as text; until then null, 0 or false. With "null", `getInstance` has no
  // instance.
  void Answer(const std::string& method, const std::string& answer) const;
  // From now on it throws "java.lang.IllegalStateException: out of order".
  void Fail(const std::string& method) const;
  // The calls since last asked, each as "method[first, second]".
  std::vector<std::string> TakeCalls() const;
  // The analytics among those calls, each as "key record"; the other calls are dropped.
  std::vector<std::string> TakeTracked() const;
  // From a Java thread of its own.
  void Send(const std::string& objectName, const std::string& methodName, const std::string& text) const;

  const Runtime::Java::Reference& Class() const { return m_Class; }

 private:
  Runtime::Java::Reference m_Class;
};

}  // namespace Testing
