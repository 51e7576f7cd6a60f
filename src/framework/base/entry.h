#pragma once

#include "framework/base/framework_component.h"

namespace Framework {

enum class ShutdownType { None, Restart, Quit };

// The process's list of framework components and modules. It owns none of them. Main thread only.
class Entry {
 public:
  // The component of exactly that type; false when there is none, and after a shutdown.
  static Runtime::Handle<FrameworkComponent> GetComponent(const Runtime::Type& type);
  template <class T>
  static Runtime::Handle<T> GetComponent() {
    return GetComponent(Runtime::TypeOf<T>()).template As<T>();
  }

  // The module that is a T, or derives from it. Throws when there is none.
  template <class T>
  static Runtime::Handle<T> Require() {
    return Require(Runtime::TypeOf<T>()).template As<T>();
  }

  // The module that implements the interface. The first request makes it, from the described class that is an Object,
  // a Module and an Interface. Throws when there is no such class.
  template <class Interface>
  static Runtime::Handle<Interface> GetModule() {
    return GetModule(Runtime::TypeOf<Interface>()).template As<Interface>();
  }

  // Leaves the current procedure, shuts every module down and forgets them all. Then Restart loads the start scene
  // again after this frame, and Quit ends the application. It may be called from any callback, which runs on.
  static void Shutdown(ShutdownType type);

 private:
  friend class BaseComponent;
  friend FrameworkComponent;

  static Runtime::Handle<Module> Require(const Runtime::Type& type);
  static Runtime::Handle<Module> GetModule(const Runtime::Type& interface);

  static void Register(FrameworkComponent& component);
  static void Enlist(Module& module);
  static void Retire(Module& module);
  static void Update(float seconds, float realSeconds);
  static void ShutModulesDown();
};

}  // namespace Framework
