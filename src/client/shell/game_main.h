#pragma once

#include <string>

#include "client/shell/services_fwd.h"
#include "runtime/core/object.h"

namespace GamePlay {

// The game layer's way to the services: GameMain::Tcp->Connect(...), after including that component's header. A slot
// is false until InitBuiltinComponents has run, when the scene lacks its component, and once that is destroyed.
class GameMain {
 public:
  template <class T>
  class Slot {
   public:
    explicit operator bool() const { return bool(m_Component); }
    Runtime::Handle<T> Get() const { return m_Component.As<T>(); }
    Runtime::Handle<T> operator->() const { return Get(); }

   private:
    friend GameMain;
    Runtime::Handle<Runtime::Object> m_Component;
  };

  static void InitBuiltinComponents();

  // Reloads the start scene after this frame, and so runs the start-up road again. It may be called from any
  // callback, which runs on; the old components are gone after the frame, and their slots false.
  static void Restart();
  // Shuts the framework down and ends the application.
  static void Quit();
  // Leaves a running battle; anywhere else it does nothing.
  static void BackToMain();

  static std::string BuildNum() { return "2453"; }
  static std::string Channel() { return "release"; }
  static std::string AppVersion();
  // "stg" on the staging server, else "prd".
  static std::string Env();
  static std::string AppFullVersion() { return AppVersion() + "." + BuildNum() + "." + Env(); }

#define ZUVI_DECLARE_SLOT(name, Namespace, Class) static inline Slot<Namespace::Class> name;
  ZUVI_GAME_MAIN_SLOTS(ZUVI_DECLARE_SLOT)
#undef ZUVI_DECLARE_SLOT

 private:
  REFLECTED(GameMain);

  // Calls visit(slot's name, its component's class, its content) for each.
  template <class Visit>
  static void ForEachSlot(Visit visit);
};

}  // namespace GamePlay
