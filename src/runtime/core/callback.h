#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "runtime/core/handle.h"

namespace Runtime {

// What makes two separately made callbacks the same: their owner and their function. All zero for a lambda, which
// equals only its own copies.
struct CallbackIdentity {
  uint64_t owner = 0;
  std::array<uintptr_t, 2> function{};

  template <class Function>
  static CallbackIdentity Of(uint64_t owner, const Function& function) {
    CallbackIdentity identity;
    if constexpr (std::is_pointer_v<Function> || std::is_member_function_pointer_v<Function>) {
      identity.owner = owner;
      std::memcpy(identity.function.data(), static_cast<const void*>(&function), sizeof function);
    }
    return identity;
  }

  bool operator==(const CallbackIdentity&) const = default;
};

template <class Signature>
class Callback;

// A function to be called later, of the host or of a script. Copies share it, and it may be replaced or dropped while
// it runs. Calling one that is empty, or whose owner is gone, does nothing and answers the result type's default.
//
//   Callback<void(int)> a = [](int) { ... };                // owned by nobody: must not capture `this`
//   Callback<void(int)> b{this, &Lantern::OnTick};          // equals every other {this, &Lantern::OnTick}
//   Callback<void(int)> c{this, [this, id](int) { ... }};   // runs only while `this` lives
//
// An owner is a pointer or handle to an Object, or a shared or weak pointer to anything; it is never kept alive.
template <class Result, class... Parameters>
class Callback<Result(Parameters...)> {
 public:
  struct Target {
    virtual ~Target() = default;
    // Runs nothing once the target has expired: it tells while it calls, so that an owner is pinned once a call.
    virtual Result Invoke(Parameters... arguments) = 0;
    virtual bool IsExpired() const { return false; }

    CallbackIdentity identity;
  };

  Callback() = default;
  Callback(std::nullptr_t) {}
  explicit Callback(std::shared_ptr<Target> target) : m_Target(std::move(target)) {}

  template <class Function>
    requires(!std::same_as<Function, Callback> && std::is_invocable_r_v<Result, Function&, Parameters...>)
  Callback(Function function) : m_Target(new Unowned<Function>(std::move(function))) {}

  template <class Owner, class Function>
  Callback(Handle<Owner> owner, Function function)
      : m_Target(new Owned<Handle<Owner>, Function>(owner, owner.Id().Bits(), std::move(function))) {}

  template <class Owner, class Function>
  Callback(Owner* owner, Function function) : Callback(Handle<Owner>(owner), std::move(function)) {}

  template <class Owner, class Function>
  Callback(std::weak_ptr<Owner> owner, Function function)
      : m_Target(new Owned<std::weak_ptr<Owner>, Function>(owner, reinterpret_cast<uintptr_t>(owner.lock().get()),
                                                           std::move(function))) {}

  template <class Owner, class Function>
  Callback(const std::shared_ptr<Owner>& owner, Function function)
      : Callback(std::weak_ptr<Owner>(owner), std::move(function)) {}

  // Whether a call would run anything.
  explicit operator bool() const { return m_Target && !m_Target->IsExpired(); }

  Result operator()(Parameters... arguments) const {
    if (!m_Target) return Result();
    const std::shared_ptr<Target> running = m_Target;
    return running->Invoke(std::forward<Parameters>(arguments)...);
  }

  bool operator==(const Callback& other) const {
    if (m_Target == other.m_Target) return true;
    return m_Target && other.m_Target && m_Target->identity != CallbackIdentity{} &&
           m_Target->identity == other.m_Target->identity && m_Target->IsExpired() == other.m_Target->IsExpired();
  }

  const std::shared_ptr<Target>& GetTarget() const { return m_Target; }

 private:
  template <class Function>
  struct Unowned final : Target {
    explicit Unowned(Function function) : function(std::move(function)) {
      this->identity = CallbackIdentity::Of(0, this->function);
    }
    Result Invoke(Parameters... arguments) override {
      return static_cast<Result>(function(std::forward<Parameters>(arguments)...));
    }

    Function function;
  };

  template <class Weak, class Function>
  struct Owned final : Target {
    Owned(Weak owner, uint64_t ownerBits, Function function) : owner(std::move(owner)), function(std::move(function)) {
      this->identity = CallbackIdentity::Of(ownerBits, this->function);
    }
    auto Pin() const {
      if constexpr (requires { owner.lock(); }) {
        return owner.lock();
      } else {
        return owner.Get();
      }
    }
    bool IsExpired() const override { return !Pin(); }
    Result Invoke(Parameters... arguments) override {
      const auto pinned = Pin();
      if (!pinned) return Result();
      if constexpr (std::is_member_function_pointer_v<Function>) {
        return static_cast<Result>(((*pinned).*function)(std::forward<Parameters>(arguments)...));
      } else {
        return static_cast<Result>(function(std::forward<Parameters>(arguments)...));
      }
    }

    Weak owner;
    Function function;
  };

  std::shared_ptr<Target> m_Target;
};

using Action = Callback<void()>;

}  // namespace Runtime
