/*
 * Checks that a released list is handed out again, emptied but with its memory.
 */
#include "runtime/core/list_pool.h"

#include <gtest/gtest.h>

namespace Runtime {
namespace {

TEST(ListPoolTest, AListComesBackEmptyWithItsStorage) {
  using Pool = ListPool<int>;
  std::vector<int> list = Pool::Get();
  list.assign({1, 2, 3, 4, 5});
  // The address shows that the same memory comes back, not merely a list of equal capacity.
  const int* storage = list.data();
  Pool::Release(std::move(list));
  EXPECT_EQ(Pool::SpareCount(), 1u);

  const std::vector<int> again = Pool::Get();
  EXPECT_TRUE(again.empty());
  EXPECT_GE(again.capacity(), 5u);
  EXPECT_EQ(again.data(), storage);
  EXPECT_EQ(Pool::SpareCount(), 0u);
  // A list without storage is not kept.
  Pool::Release({});
  EXPECT_EQ(Pool::SpareCount(), 0u);
}

}  // namespace
}  // namespace Runtime
