/*
 * Checks the pool that hands out small blocks of memory, first alone and then under a running Lua
 * environment. Alone, blocks are taken, filled and given back together with their size, and their
 * addresses are compared. Under Lua, tables and strings of many sizes show that their content
 * survives moves between the pool and the heap.
 */
#include "runtime/lua/block_pool.h"

#include <gmock/gmock.h>

#include <cstring>
#include <set>

#include "runtime/lua/environment.h"

namespace Runtime::Lua {
namespace {

TEST(BlockPoolTest, ABlockGivenBackServesTheNextOfItsSizeAndNoOther) {
  BlockPool pool;
  // Sizes that share a block, and one just past them.
  for (const auto [size, alike, other] : {std::tuple{1, 16, 17}, {24, 32, 33}, {250, 256, 240}}) {
    void* block = pool.Take(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
    std::memset(block, 0xab, size);
    // Sizes are rounded up to a multiple of 16: 24 and 32 share a block size, while 33 needs the
    // next one, 48.
    pool.Give(block, size);
    EXPECT_EQ(pool.Take(alike), block) << size;
    EXPECT_NE(pool.Take(other), block) << size;
  }
}

TEST(BlockPoolTest, BlocksTakenTogetherNeverOverlapAcrossSlabs) {
  BlockPool pool;
  std::set<uintptr_t> starts;
  constexpr size_t kSize = 96;
  // Several slabs' worth.
  for (int i = 0; i < 2000; ++i) {
    auto* block = static_cast<std::byte*>(pool.Take(kSize));
    std::memset(block, i, kSize);
    starts.insert(reinterpret_cast<uintptr_t>(block));
  }
  uintptr_t previous = 0;
  // The set is sorted, so comparing neighbours is enough to find an overlap.
  for (const uintptr_t start : starts) {
    EXPECT_GE(start - previous, kSize);
    previous = start;
  }
  // An address handed out twice would be stored once and leave fewer than 2000.
  EXPECT_EQ(starts.size(), 2000u);
}

// Tables and strings whose blocks move between the pool and the heap, both ways, keep what they hold.
TEST(BlockPoolTest, AnEnvironmentsObjectsKeepTheirContentAsTheyGrowAndShrinkAcrossThePool) {
  const auto lua = Environment::Open();
  EXPECT_THAT(lua->DoString(R"(
    local a = {}
    for i = 1, 128 do a[i] = i end  -- far more than the pool holds
    for i = 9, 128 do a[i] = nil end
    a.x = 1  -- the new key makes Lua size the table anew, small enough for the pool
    local all = {}
    for n = 1, 600 do all[n] = ("x"):rep(n) .. n end
    local whole = #a == 8 and a[8] == 8 and a[9] == nil and a.x == 1
    for n = 1, 600 do whole = whole and all[n] == ("x"):rep(n) .. n end
    return whole)"),
              testing::ElementsAre(Value(true)));
}

}  // namespace
}  // namespace Runtime::Lua
