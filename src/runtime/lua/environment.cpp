#include "runtime/lua/environment.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/core/secrets.h"
#include "runtime/lua/binding.h"

extern "C" int luaopen_cjson(lua_State* lua);

namespace Runtime::Lua {
namespace {

// Takes away the few parts of the standard library with which a script could corrupt the process's memory.
constexpr std::string_view kSafeguards = R"lua(
local load, loadfile, getinfo, error, type, assert = load, loadfile, debug.getinfo, error, type, assert
local registry, open = debug.getregistry(), io.open

function _G.load(source, name, _, ...) return load(source, name, "t", ...) end
function _G.loadfile(path, _, ...) return loadfile(path, "t", ...) end
function _G.dofile(path) return assert(loadfile(path, "t"))() end

-- A file of package.path is named from the host's script root, as the host's own loaders name theirs.
local function chunkName(path)
  local root = registry["Runtime.ScriptRoot"]
  if root and path:sub(1, #root) == root then path = path:sub(#root + 1) end
  return "@" .. (path:gsub("//+", "/"))
end

local package, searchpath = package, package.searchpath
package.loadlib = nil
-- Modules come from the host's loaders, or from a path that the host sets: never from the machine's own folders, the
-- working folder or the paths that the process's environment names.
package.path, package.cpath = "", ""
package.searchers = { package.searchers[1], function(name)
  local path, complaint = searchpath(name, package.path)
  if not path then return complaint end
  local file = assert(open(path, "rb"))
  local source = file:read("a")
  file:close()
  if source:sub(1, 3) == "\239\187\191" then source = source:sub(4) end
  return assert(load(source, chunkName(path), "t")), path
end }

for _, name in ipairs { "getregistry", "getmetatable", "setmetatable", "getuservalue", "setuservalue", "setlocal" } do
  debug[name] = nil
end
for _, name in ipairs { "getupvalue", "setupvalue", "upvaluejoin" } do
  local original = debug[name]
  local function check(f)
    local info = type(f) == "function" and getinfo(f, "S")
    if info and (info.what == "C" or info.source == "=safeguards") then
      error("debug." .. name .. " is for the scripts' own functions", 3)
    end
  end
  debug[name] = function(f, index, other, ...)
    check(f)
    if name == "upvaluejoin" then check(other) end
    return original(f, index, other, ...)
  end
end

-- The temporaries of a native function are not variables.
local getlocal = debug.getlocal
function debug.getlocal(first, second, third)
  if type(first) == "number" and first > 0 then first = first + 1 end
  local name, value = getlocal(first, second, third)
  if name == "(C temporary)" or name == "(temporary)" then return nil end
  return name, value
end
)lua";

// Replaces a function of the table on top of the stack with a closure around it.
void Wrap(lua_State* lua, const char* name, lua_CFunction around) {
  lua_getfield(lua, -1, name);
  lua_pushcclosure(lua, around, 1);
  lua_setfield(lua, -2, name);
}

// Around debug.getinfo, which would hand out the native functions on the stack: ours trust their arguments.
int GetInfoWithoutNatives(lua_State* lua) {
  const int results = lua_tocfunction(lua, lua_upvalueindex(1))(lua);
  if (!lua_istable(lua, -1)) return results;
  lua_getfield(lua, -1, "func");
  if (lua_iscfunction(lua, -1)) {
    lua_pushnil(lua);
    lua_setfield(lua, -3, "func");
  }
  lua_pop(lua, 1);
  return results;
}

void GuardGetInfo(lua_State* lua) {
  lua_getglobal(lua, "debug");
  Wrap(lua, "getinfo", GetInfoWithoutNatives);
  lua_pop(lua, 1);
}

int Panic(lua_State* lua) {
  throw Error("Lua failed outside a call: {}", lua_isstring(lua, -1) ? lua_tostring(lua, -1) : luaL_typename(lua, -1));
}

int s_OpenCount = 0;

// A searcher for package.searchers, around the closure that asks a Loader.
int Search(lua_State* lua) {
  const char* module = luaL_checkstring(lua, 1);
  lua_pushvalue(lua, lua_upvalueindex(1));
  lua_pushvalue(lua, 1);
  lua_call(lua, 1, 2);
  if (lua_isnil(lua, -2)) {
    lua_pushfstring(lua, "no module '%s' from the host's loader", module);
    return 1;
  }
  size_t length = 0;
  const char* source = lua_tolstring(lua, -2, &length);
  const char* file = lua_tostring(lua, -1);
  if (luaL_loadbufferx(lua, source, length, lua_pushfstring(lua, "@%s", *file ? file : module), "t") != LUA_OK) {
    return lua_error(lua);
  }
  return 1;
}

// The JSON module recurses on the native stack, as deep as its settings allow.
constexpr lua_Integer kDeepestJson = 4000;

// Calls the function that a closure is around, with the closure's arguments, for one result.
void CallWrapped(lua_State* lua) {
  lua_pushvalue(lua, lua_upvalueindex(1));
  lua_insert(lua, 1);
  lua_call(lua, lua_gettop(lua) - 1, 1);
}

int SetBoundedDepth(lua_State* lua) {
  if (!lua_isnoneornil(lua, 1)) {
    // From below too: the module cuts the number to 32 bits before it checks it.
    lua_pushinteger(lua, std::clamp<lua_Integer>(luaL_checkinteger(lua, 1), 0, kDeepestJson));
    lua_replace(lua, 1);
  }
  CallWrapped(lua);
  return 1;
}

int NewBoundedCjson(lua_State* lua);

void BoundCjson(lua_State* lua) {
  Wrap(lua, "encode_max_depth", SetBoundedDepth);
  Wrap(lua, "decode_max_depth", SetBoundedDepth);
  Wrap(lua, "new", NewBoundedCjson);
}

int NewBoundedCjson(lua_State* lua) {
  CallWrapped(lua);
  BoundCjson(lua);
  return 1;
}

}  // namespace

int OpenCjson(lua_State* lua) {
  luaopen_cjson(lua);
  BoundCjson(lua);
  return 1;
}

Environment::Environment() : m_State(lua_newstate(Allocate, this)) {
  if (!m_State) throw Error("There is no memory for a Lua environment.");
  ++s_OpenCount;
  *static_cast<Environment**>(lua_getextraspace(m_State)) = this;
  lua_atpanic(m_State, Panic);
  luaL_openlibs(m_State);
  GuardGetInfo(m_State);
}

Environment::~Environment() { Close(); }

std::shared_ptr<Environment> Environment::Open() {
  const std::shared_ptr<Environment> environment(new Environment());
  const Frame frame(environment);
  OpenBinding(frame.State());
  lua_pushglobaltable(frame.State());
  environment->m_Globals = Table(Reference(frame.State(), -1));
  environment->DoString(kSafeguards, "=safeguards");
  return environment;
}

// A coroutine starts with a copy of the main thread's extra space.
Environment& Environment::Of(lua_State* lua) { return **static_cast<Environment**>(lua_getextraspace(lua)); }

void Environment::Close() {
  m_Open->store(false, std::memory_order_relaxed);
  if (m_Visitors > 0 || !m_State) return;
  lua_close(std::exchange(m_State, nullptr));
  m_Blocks.Release();
  --s_OpenCount;
}

int Environment::OpenCount() { return s_OpenCount; }

// Lua asks for a block to grow, shrink or go. Only growing may fail, and shrinking only once the process has no
// memory left at all: Lua needs no more of the others.
void* Environment::Allocate(void* self, void* block, size_t oldSize, size_t newSize) {
  auto& environment = *static_cast<Environment*>(self);
  // Without a block, the old size is the kind of object that is wanted.
  const size_t held = block ? oldSize : 0;
  if (newSize == 0) {
    environment.Drop(block, held);
    environment.m_Allocated -= held;
    return nullptr;
  }
  const size_t limit = environment.m_MemoryLimit;
  if (newSize > held && limit > 0 && newSize - held > limit - std::min(limit, environment.m_Allocated)) return nullptr;
  void* moved = environment.Resize(block, held, newSize);
  if (moved) environment.m_Allocated = environment.m_Allocated - held + newSize;
  return moved;
}

// Lua always names the size at which it holds a block, and that size says where the block lives.
void* Environment::Resize(void* block, size_t held, size_t size) {
  const bool pooled = BlockPool::Holds(held);
  if (!BlockPool::Holds(size) && (!block || !pooled)) return std::realloc(block, size);
  if (block && pooled && BlockPool::AreAlike(held, size)) return block;
  void* moved = BlockPool::Holds(size) ? m_Blocks.Take(size) : std::malloc(size);
  if (moved && block) {
    std::memcpy(moved, block, std::min(held, size));
    Drop(block, held);
  }
  return moved;
}

void Environment::Drop(void* block, size_t held) {
  if (!block) return;
  BlockPool::Holds(held) ? m_Blocks.Give(block, held) : std::free(block);
}

Function Environment::Load(std::string_view source, const std::string& chunkName, const std::string& file) {
  const Frame frame(shared_from_this());
  if (!frame) throw Error("The Lua environment has been closed.");
  if (!file.empty() && !chunkName.starts_with('@') && !chunkName.starts_with('=')) {
    // Lua's own short form of the chunk's name, as its messages and tracebacks show it.
    lua_Debug chunk{};
    if (luaL_loadbufferx(m_State, "", 0, chunkName.c_str(), "t") == LUA_OK && lua_getinfo(m_State, ">S", &chunk)) {
      // Of two files under one name, neither can be told from the messages.
      const auto [known, isNew] = m_ChunkFiles.try_emplace(chunk.short_src, file);
      if (!isNew && known->second != file) known->second.clear();
    }
  }
  if (luaL_loadbufferx(m_State, source.data(), source.size(), chunkName.c_str(), "t") != LUA_OK) {
    Fail(ScriptError(std::string(ReadText(m_State, -1)), ""));
  }
  return Function(Reference(m_State, -1));
}

Values Environment::DoString(std::string_view source, const std::string& chunkName, const std::string& file) {
  return IsOpen() ? Load(source, chunkName, file).Call<Values>() : Values();
}

void Environment::SetScriptRoot(std::string_view folder) {
  const Frame frame(shared_from_this());
  if (!frame) return;
  PushText(m_State, folder);
  lua_setfield(m_State, LUA_REGISTRYINDEX, "Runtime.ScriptRoot");
}

std::string Environment::WithFileNames(std::string text) const {
  for (const auto& [chunk, file] : m_ChunkFiles) {
    if (!file.empty()) text = ReplaceAll(text, chunk, file);
  }
  return text;
}

Table Environment::NewTable() {
  const Frame frame(shared_from_this());
  if (!frame) return m_Globals;  // as inert as any table of a closed environment
  lua_newtable(m_State);
  return Table(Reference(m_State, -1));
}

void Environment::AddLoader(Loader loader) {
  const Frame frame(shared_from_this());
  if (!frame || !loader) return;
  PushClosure(m_State, [loader = std::move(loader)](lua_State* lua) {
    const std::optional<Module> found = loader(std::string(ReadText(lua, 1)));
    if (!found) return PushNil(lua), 1;
    Push(lua, found->source);
    Push(lua, found->file);
    return 2;
  });
  lua_pushcclosure(m_State, Search, 1);
  Load("table.insert(package.searchers, ...)").Call(2 + m_LoaderCount++, Reference(m_State, -1));
}

void Environment::RegisterModule(std::string_view name, lua_CFunction open) {
  const Frame frame(shared_from_this());
  if (!frame) return;
  lua_pushcfunction(m_State, open);
  m_Globals.Get<Table>("package").Get<Table>("preload").Set(name, Reference(m_State, -1));
}

void Environment::Tick() {
  if (const Frame frame{shared_from_this()}) lua_gc(m_State, LUA_GCSTEP, 1);
}

void Environment::CollectGarbage() {
  if (const Frame frame{shared_from_this()}) lua_gc(m_State, LUA_GCCOLLECT);
}

size_t Environment::MemoryInUse() const { return IsOpen() ? m_Allocated : 0; }

size_t Environment::ReferenceCount() const {
  const Frame frame(m_Globals);
  size_t count = 0;
  // A released slot of the registry holds a number, which no reference does.
  if (frame) {
    ForEachEntry(m_State, LUA_REGISTRYINDEX,
                 [&](int key, int value) { count += lua_isinteger(m_State, key) && !lua_isinteger(m_State, value); });
  }
  return count;
}

void Environment::RememberThrown(std::string message) {
  m_Thrown = std::current_exception();
  m_ThrownMessage = std::move(message);
}

void Environment::Fail(const ScriptError& raised) {
  const ScriptError error(WithFileNames(raised.what()), WithFileNames(raised.StackTrace()));
  const std::string message = error.what();
  // On its way the message may have gained the positions of those who raised it again.
  std::exception_ptr original = !m_ThrownMessage.empty() && message.ends_with(m_ThrownMessage) ? m_Thrown : nullptr;
  if (original) m_ThrownMessage.clear();

  m_LastTraceback = error.StackTrace();
  // A handler whose own call into Lua fails would be told of that, and so on for ever.
  thread_local bool s_Reporting = false;
  if (!s_Reporting) {
    const ScopedValue reporting(s_Reporting, true);
    Guarded([&] { m_ErrorHandler(*this, Secrets::Masked(message)); });
  }
  if (original) std::rethrow_exception(original);
  throw error;
}

}  // namespace Runtime::Lua
