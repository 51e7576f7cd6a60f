#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "runtime/core/error.h"
#include "runtime/core/event.h"

// The bridge to the application's Java side. No virtual machine is linked: one is loaded by Start, as the "java"
// settings say, and stays until the process exits, which then waits for Java's threads unless they are daemons. Main
// thread only.
namespace Runtime::Java {

// What Java threw: the text names its class as well, for those who debug the bridge, while Message() is what the
// exception itself says, or its class's name when it says nothing.
class Exception : public Error {
 public:
  Exception(const std::string& description, std::string message) : Error(description), m_Message(std::move(message)) {}
  const std::string& Message() const { return m_Message; }

 private:
  std::string m_Message;
};

// Does nothing when it is running. Throws when there is no virtual machine to be had.
void Start();
bool IsRunning();

// The name of a scene object, the name of a method, and a text, as any Java thread has given them to the static native
// method `sendMessage` of the class zuvi.runtime.Bridge. Raised on the main thread, at the start of a frame.
Event<const std::string&, const std::string&, const std::string&>& OnMessage();

// A java.lang.String, which may be null.
using Text = std::optional<std::string>;
using Arguments = std::vector<std::variant<bool, int32_t, std::string>>;

// Keeps one Java class, and perhaps an object of it, alive. Copies share them.
//
// A method is found by its name and the types of the arguments and of the Result: void, bool, int32_t, Text, or
// Reference for an object of this same class. Every failure, a Java exception included, is thrown as an Error.
class Reference {
 public:
  Reference() = default;
  // By its name with dots. Throws when the class is not there or Java is not running.
  static Reference OfClass(const std::string& name);

  // Whether it holds an object.
  explicit operator bool() const { return m_Object != nullptr; }

  template <class Result = void>
  Result Call(const std::string& method, const Arguments& arguments = {}) const {
    return Invoke<Result>(Receiver::Object, method, arguments);
  }
  template <class Result = void>
  Result CallStatic(const std::string& method, const Arguments& arguments = {}) const {
    return Invoke<Result>(Receiver::Class, method, arguments);
  }

 private:
  enum class Receiver { Object, Class };

  template <class Result>
  Result Invoke(Receiver receiver, const std::string& method, const Arguments& arguments) const;

  std::string m_ClassPath;  // its name with slashes
  std::shared_ptr<void> m_Class;
  std::shared_ptr<void> m_Object;
};

}  // namespace Runtime::Java
