#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

struct lua_State;

namespace Runtime {
class Value;
struct Values;
}  // namespace Runtime

// The host's hold on Lua values. Include "runtime/lua/call.h" to use the member templates.
namespace Runtime::Lua {

class Environment;

// Keeps one Lua value alive. Copies share it, and two references are equal when they name the same value.
//
// A reference may outlive its environment. It is then false and inert: reads answer nothing, writes and calls do
// nothing. Using a null reference, on the other hand, throws.
class Reference {
 public:
  Reference() = default;
  Reference(std::nullptr_t) {}
  // Null for nil.
  Reference(lua_State* lua, int index);

  explicit operator bool() const;
  bool IsNull() const { return !m_Slot; }
  std::string_view TypeName() const;
  const void* Identity() const;
  // Null once it has closed.
  std::shared_ptr<Environment> GetEnvironment() const;

  // Pushes nil when the value is not one of that state's.
  void Push(lua_State* lua) const;

  bool operator==(const Reference& other) const;

 protected:
  // Null when `other` is of another Lua type.
  Reference(const Reference& other, int luaType);

 private:
  struct Slot;
  std::shared_ptr<const Slot> m_Slot;
};

// Each call runs under protection: an error passes the environment's error hook and is then thrown.
class Function : public Reference {
 public:
  Function() = default;
  Function(std::nullptr_t) {}
  explicit Function(const Reference& reference);

  // The first result as a Result; with Values, all of them, which may be none.
  template <class Result = void, class... Arguments>
  Result Call(const Arguments&... arguments) const;
};

class Table : public Reference {
 public:
  Table() = default;
  Table(std::nullptr_t) {}
  explicit Table(const Reference& reference);

  // With metamethods, as a script would. A value that is no T is an error; nil gives a null table, function, callback
  // or handle, empty text, false or an empty optional.
  template <class T = Value, class Key>
  T Get(const Key& key) const;
  template <class Key, class T>
  void Set(const Key& key, const T& value) const;

  // table:name(arguments...). Raises "no such function " + name when the table has none.
  template <class Result = void, class... Arguments>
  Result CallMethod(std::string_view name, const Arguments&... arguments) const;

  // Copies, without metamethods: all pairs, and the values from 1 up to the first nil.
  std::vector<std::pair<Value, Value>> Entries() const;
  std::vector<Value> Sequence() const;
};

// The base of a host interface that a Lua table implements. It crosses the boundary as that table.
//
//   struct ILantern : Lua::Interface {
//     void Light(float seconds) const { CallMethod("Light", seconds); }
//   };
struct Interface : Table {};

// A Lua function run as a coroutine.
class Coroutine {
 public:
  explicit Coroutine(const Function& body);

  // Runs it to its next yield and stores the first value yielded. False when it has ended instead.
  bool Resume(Value& yielded) const;

 private:
  Reference m_Thread;
};

}  // namespace Runtime::Lua
