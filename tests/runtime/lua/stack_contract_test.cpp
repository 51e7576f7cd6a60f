/*
 * Checks that StackContract, declared at the top of a helper, compares the Lua stack with what the
 * helper promised. Kept promises and errors that unwind must pass silently, while a breach must
 * end the process with a message that names the helper.
 */
#include "runtime/lua/stack_contract.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>

namespace {

using Runtime::Lua::Expect;
using Runtime::Lua::StackContract;

// Helpers that say they pop a value into the table below it, and do as many things as `pushes` says.
void Store(lua_State* lua, int pushes) {
  // lua_setfield pops the value, which is the promised change of -1; one push afterwards makes it
  // 0 and breaks the promise.
  const StackContract contract(lua, {.helper = "Store", .finds = {Expect::Table, Expect::Value}, .change = -1});
  lua_setfield(lua, -2, "stored");
  for (int push = 0; push < pushes; ++push) lua_pushnil(lua);
}

int StoreThenFail(lua_State* lua) {
  Store(lua, 0);
  const StackContract contract(lua, {.helper = "StoreThenFail", .finds = {Expect::Table}});
  // Raised while the contract is alive and the stack is one value higher, which must not count as
  // a breach.
  lua_pushliteral(lua, "failed half way");
  return lua_error(lua);
}

class StackContractTest : public testing::Test {
 protected:
  // This style starts the test program afresh for each death test instead of only forking it.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  std::unique_ptr<lua_State, void (*)(lua_State*)> m_Lua{luaL_newstate(), lua_close};
  lua_State* lua = m_Lua.get();
};

TEST_F(StackContractTest, AKeptContractPassesAndAnErrorThatUnwindsItIsNoBreach) {
  lua_newtable(lua);
  lua_pushinteger(lua, 7);
  Store(lua, 0);
  ASSERT_EQ(lua_gettop(lua), 1);
  lua_getfield(lua, 1, "stored");
  EXPECT_EQ(lua_tointeger(lua, -1), 7);

  lua_settop(lua, 0);
  lua_pushcfunction(lua, StoreThenFail);
  lua_newtable(lua);
  lua_pushinteger(lua, 8);
  ASSERT_EQ(lua_pcall(lua, 2, 0, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(lua, -1), "failed half way");
}

TEST_F(StackContractTest, ABrokenContractEndsTheProcessNamingTheHelper) {
  const struct {
    const char* name;
    void (*arrange)(lua_State*);
    int pushes;
    const char* message;
  } cases[] = {
      {"leaves too much", [](lua_State* lua) { lua_newtable(lua), lua_pushinteger(lua, 1); }, 1,
       "Store leaves the stack \\+0 high, not -1"},
      {"finds too little", [](lua_State* lua) { lua_pushinteger(lua, 1); }, 0, "Store needs 2 values, and finds a "},
      {"finds no table", [](lua_State* lua) { lua_pushinteger(lua, 1), lua_pushinteger(lua, 2); }, 0,
       "Store finds number at 1 of 2"},
  };
  for (const auto& breach : cases) {
    SCOPED_TRACE(breach.name);
    lua_settop(lua, 0);
    breach.arrange(lua);
    // Store dies in a child process, so the loop carries on here. The message is a regular
    // expression, hence the escaped plus.
    EXPECT_DEATH(Store(lua, breach.pushes), breach.message);
  }
}

}  // namespace
