#pragma once

#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/callback.h"
#include "runtime/core/text.h"
#include "runtime/lua/block_pool.h"
#include "runtime/lua/call.h"

namespace Runtime::Lua {

// The opener of the "cjson" module, for RegisterModule.
int OpenCjson(lua_State* lua);

// One Lua state with the standard libraries and the host's classes under `Host`. Several may be open at once. It
// closes when told to or when its last owner lets go; references do not own it. Closing frees all that its scripts
// hold, and leaves every reference into it inert.
class Environment final : public std::enable_shared_from_this<Environment> {
 public:
  // A module's source, and the file it was read from: errors in it name that file.
  struct Module {
    Bytes source;
    std::string file;
  };
  // Given a module's name, answers its source, or nothing to let the next searcher try.
  using Loader = Callback<std::optional<Module>(const std::string& module)>;
  using ErrorHandler = Callback<void(Environment& environment, const std::string& message)>;

  static std::shared_ptr<Environment> Open();
  static Environment& Of(lua_State* lua);

  Environment(const Environment&) = delete;
  ~Environment();

  // References turn inert at once. Called from inside a script, it lets that script run to its end first.
  void Close();
  bool IsOpen() const { return m_Open->load(std::memory_order_relaxed); }
  // The environments of the process whose memory is not yet freed.
  static int OpenCount();

  // Source text only: precompiled chunks are not checked by Lua, and are refused. A chunk read from a file whose name
  // it does not carry may be given the file: what the host is told of its errors names the file in its place.
  Function Load(std::string_view source, const std::string& chunkName = "chunk", const std::string& file = {});
  Values DoString(std::string_view source, const std::string& chunkName = "chunk", const std::string& file = {});

  Table Globals() const { return m_Globals; }
  Table NewTable();

  // Loaders are asked in the order they were added, after the built-in modules and before package.path.
  void AddLoader(Loader loader);
  // The folder that the files of package.path are named from in errors and tracebacks, in place of their whole path.
  void SetScriptRoot(std::string_view folder);
  void RegisterModule(std::string_view name, int (*open)(lua_State*));

  // Hears of each failed call into Lua before the error is thrown. An error of the handler's own goes to the console.
  void SetErrorHandler(ErrorHandler handler) { m_ErrorHandler = std::move(handler); }
  // Where the error that the handler is being told of was raised.
  const std::string& LastTraceback() const { return m_LastTraceback; }

  // A small step of garbage collection, for every frame.
  void Tick();
  void CollectGarbage();
  size_t MemoryInUse() const;
  // Past it an allocation fails as Lua's own "not enough memory", which a script may catch. 0 for none.
  void SetMemoryLimit(size_t bytes) { m_MemoryLimit = bytes; }
  // How many Lua values the host is holding on to.
  size_t ReferenceCount() const;

  // For the binding.
  lua_State* State() const { return m_State; }
  // Whether it is open, in a flag that outlives it. References keep the flag and read it, rather than take a count of
  // the environment's owners, which is an atomic operation; it also tells them whose values they are.
  const std::shared_ptr<std::atomic<bool>>& OpenFlag() const { return m_Open; }
  // Called in a catch block whose exception is about to become a Lua error: should that error come back to the host,
  // the exception itself is thrown again.
  void RememberThrown(std::string message);

 private:
  friend Frame;

  Environment();
  static void* Allocate(void* self, void* block, size_t oldSize, size_t newSize);
  // Moves a block that Lua holds at `held` bytes, 0 for none, to one of `size` bytes.
  void* Resize(void* block, size_t held, size_t size);
  void Drop(void* block, size_t held);
  [[noreturn]] void Fail(const ScriptError& error);
  std::string WithFileNames(std::string text) const;

  size_t m_Allocated = 0;
  size_t m_MemoryLimit = 0;
  BlockPool m_Blocks;  // before the state, which it serves from the start
  lua_State* m_State;
  std::shared_ptr<std::atomic<bool>> m_Open = std::make_shared<std::atomic<bool>>(true);
  int m_Visitors = 0;
  int m_LoaderCount = 0;
  Table m_Globals;
  ErrorHandler m_ErrorHandler;
  std::string m_LastTraceback;
  // What Lua calls a chunk in its messages, and the file that the chunk was read from.
  std::map<std::string, std::string, std::less<>> m_ChunkFiles;
  std::exception_ptr m_Thrown;
  std::string m_ThrownMessage;
};

}  // namespace Runtime::Lua
