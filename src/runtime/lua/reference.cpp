/*
 * Holds Lua values for the host by anchoring them in the registry. A Reference is a shared pointer
 * to a Slot, so copies share one registry entry, which is released with the last of them. The slot
 * holds its environment weakly and checks a shared flag before touching Lua, so references may
 * outlast the environment without keeping it alive. Table and Function are references checked for
 * their type, and Coroutine keeps a Lua thread the same way.
 */
#include "runtime/lua/reference.h"

#include <lua.hpp>

#include "runtime/lua/call.h"
#include "runtime/lua/environment.h"

namespace Runtime::Lua {

struct Reference::Slot {
  Slot(lua_State* lua, int index)
      : environment(Environment::Of(lua).weak_from_this()),
        open(Environment::Of(lua).OpenFlag()),
        identity(lua_topointer(lua, index)),
        luaType(lua_type(lua, index)) {
    lua_pushvalue(lua, index);
    // luaL_ref pops the copy and stores it in the registry, which keeps the value from being
    // collected.
    key = luaL_ref(lua, LUA_REGISTRYINDEX);
  }
  // A copied slot would release the same registry key twice.
  Slot(const Slot&) = delete;
  ~Slot() {
    // Holds the environment until the key is released. After closing there is nothing to do, since
    // the registry went with the state. lua_checkstack reports failure by its result, not by a Lua
    // error, which must not leave a destructor.
    const auto open = Open();
    if (open && lua_checkstack(open->State(), 2)) luaL_unref(open->State(), LUA_REGISTRYINDEX, key);
  }

  bool IsOpen() const { return open->load(std::memory_order_relaxed); }
  std::shared_ptr<Environment> Open() const { return IsOpen() ? environment.lock() : nullptr; }
  // Whether this is a value of the environment that runs `lua`.
  bool In(lua_State* lua) const { return IsOpen() && Environment::Of(lua).OpenFlag() == open; }

  std::weak_ptr<Environment> environment;
  std::shared_ptr<const std::atomic<bool>> open;
  const void* identity;
  int luaType;
  int key;
};

Reference::Reference(lua_State* lua, int index) {
  if (!lua_isnoneornil(lua, index)) m_Slot = std::make_shared<const Slot>(lua, index);
}

Reference::Reference(const Reference& other, int luaType) {
  // Shares the existing slot, so a converted reference takes no registry entry of its own.
  if (other.m_Slot && other.m_Slot->luaType == luaType) m_Slot = other.m_Slot;
}

Reference::operator bool() const { return m_Slot && m_Slot->IsOpen(); }

// The type was noted when the slot was made, so this works after the environment has closed;
// lua_typename does not use the state.
std::string_view Reference::TypeName() const { return lua_typename(nullptr, m_Slot ? m_Slot->luaType : LUA_TNIL); }

const void* Reference::Identity() const { return m_Slot ? m_Slot->identity : nullptr; }

std::shared_ptr<Environment> Reference::GetEnvironment() const { return m_Slot ? m_Slot->Open() : nullptr; }

void Reference::Push(lua_State* lua) const {
  if (m_Slot && m_Slot->In(lua)) {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, m_Slot->key);
  } else {
    lua_pushnil(lua);
  }
}

bool Reference::operator==(const Reference& other) const {
  // An address identifies a value only within one environment, so both are compared.
  return Identity() == other.Identity() && GetEnvironment() == other.GetEnvironment();
}

Function::Function(const Reference& reference) : Reference(reference, LUA_TFUNCTION) {}

Table::Table(const Reference& reference) : Reference(reference, LUA_TTABLE) {}

std::vector<std::pair<Value, Value>> Table::Entries() const {
  std::vector<std::pair<Value, Value>> entries;
  if (const Frame frame{*this}) {
    lua_State* lua = frame.State();
    ForEachEntry(lua, -1,
                 [&](int key, int value) { entries.emplace_back(ReadValue(lua, key), ReadValue(lua, value)); });
  }
  return entries;
}

std::vector<Value> Table::Sequence() const {
  const Frame frame(*this);
  return frame ? Marshal<Value::Array>::Read(frame.State(), lua_gettop(frame.State())) : Value::Array();
}

Coroutine::Coroutine(const Function& body) {
  if (const Frame frame{body}) {
    lua_State* thread = lua_newthread(frame.State());
    // lua_resume expects the body on the stack of the new thread itself. The reference then keeps
    // that thread from being collected.
    body.Push(thread);
    m_Thread = Reference(frame.State(), -1);
  }
}

bool Coroutine::Resume(Value& yielded) const {
  if (!m_Thread) return false;
  const Frame frame(m_Thread);
  // Resuming inside a C function lets lua_error carry a failure of the coroutine into the
  // protected call. A coroutine that has already ended fails here too.
  lua_pushcfunction(frame.State(), [](lua_State* lua) {
    lua_State* thread = lua_tothread(lua, 1);
    int count = 0;
    const int status = lua_resume(thread, lua, 0, &count);
    if (status != LUA_OK && status != LUA_YIELD) {
      lua_xmove(thread, lua, 1);
      return lua_error(lua);
    }
    lua_pushboolean(lua, status == LUA_YIELD);
    if (count == 0) return 1;
    // Keeps only the first value: of three yielded, two are popped and one is moved. That leaves
    // the thread's stack empty, as the next resume without arguments requires.
    lua_pop(thread, count - 1);
    lua_xmove(thread, lua, 1);
    return 2;
  });
  lua_insert(frame.State(), -2);
  frame.Invoke(2);
  // Also written when the body has ended, not just when it yields.
  yielded = ReadValue(frame.State(), -1);
  return lua_toboolean(frame.State(), -2);
}

}  // namespace Runtime::Lua
