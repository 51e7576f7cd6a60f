#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

struct lua_State;

namespace Runtime::Lua {

// What a helper needs on top of the Lua stack.
enum class Expect { Value, Table, Address };

// What a helper that works on the Lua stack finds there and leaves behind, stated where it starts:
//
//   const StackContract contract(lua, {.helper = "FillClassTable", .finds = {Expect::Table}});
//
// `finds` lists what it needs on top, the topmost last, and `change` how much higher the stack is when it returns;
// without one, what it leaves is not checked. Debug and sanitiser builds check both and end the process on a breach,
// which is a fault of the host that no script could cause or catch. An error that unwinds the scope is no return,
// and is not checked. Release builds check nothing.
class StackContract {
 public:
  struct Terms {
    std::string_view helper;
    std::initializer_list<Expect> finds;
    std::optional<int> change = 0;
  };

#ifdef NDEBUG
  StackContract(lua_State*, const Terms&) {}
#else
  StackContract(lua_State* lua, const Terms& terms);
  ~StackContract();

 private:
  lua_State* m_Lua;
  std::string_view m_Helper;
  std::optional<int> m_Change;
  int m_Top;
  int m_Unwinding;
#endif

 public:
  StackContract(const StackContract&) = delete;
  StackContract& operator=(const StackContract&) = delete;
};

}  // namespace Runtime::Lua
