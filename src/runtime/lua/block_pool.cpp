/*
 * Serves small blocks by size class: Take pops the class's free list, else carves the next block
 * from its slab, else has AddSlab fetch another from the heap. Give puts a block back on its list,
 * whose links lie in the free blocks themselves. One chain joins the slabs of all classes, which
 * is how Release finds them.
 */
#include "runtime/lua/block_pool.h"

#include <cstdlib>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define ZUVI_POOL_POISONS 1
#endif
#endif

namespace Runtime::Lua {
namespace {

// Under the address sanitiser a block that is not handed out may not be touched, as with the heap's own.
void Poison([[maybe_unused]] void* start, [[maybe_unused]] size_t bytes) {
#ifdef ZUVI_POOL_POISONS
  ASAN_POISON_MEMORY_REGION(start, bytes);
#endif
}

void Unpoison([[maybe_unused]] void* start, [[maybe_unused]] size_t bytes) {
#ifdef ZUVI_POOL_POISONS
  ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#endif
}

}  // namespace

void* BlockPool::Take(size_t size) {
  const size_t index = ClassOf(size);
  SizeClass& sizeClass = m_Classes[index];
  const size_t bytes = BlockBytes(index);
  if (Free* block = sizeClass.free) {
    Unpoison(block, bytes);
    sizeClass.free = block->next;
    return block;
  }
  // A new class has both pointers null, so its first Take adds a slab. A remainder too short for a
  // block is left unused: 256-byte blocks fill 63 places of 16368 bytes and leave 240.
  if (sizeClass.end - sizeClass.carved < static_cast<ptrdiff_t>(bytes) && !AddSlab(sizeClass)) return nullptr;
  void* block = sizeClass.carved;
  sizeClass.carved += bytes;
  Unpoison(block, bytes);
  return block;
}

void BlockPool::Give(void* block, size_t size) {
  // The size must fall in the class it was taken from: 20 and 32 both give class 1, but 33 would
  // put the block on the wrong list.
  const size_t index = ClassOf(size);
  SizeClass& sizeClass = m_Classes[index];
  auto* free = static_cast<Free*>(block);
  free->next = sizeClass.free;
  sizeClass.free = free;
  // The link stays readable, since Take follows it.
  Poison(free + 1, BlockBytes(index) - sizeof(Free));
}

bool BlockPool::AddSlab(SizeClass& sizeClass) {
  auto* slab = static_cast<Slab*>(std::malloc(kSlabBytes));
  if (!slab) return false;
  slab->next = std::exchange(m_Slabs, slab);
  Poison(slab + 1, kSlabBytes - sizeof(Slab));
  sizeClass.carved = reinterpret_cast<std::byte*>(slab + 1);
  sizeClass.end = reinterpret_cast<std::byte*>(slab) + kSlabBytes;
  return true;
}

void BlockPool::Release() {
  while (Slab* slab = m_Slabs) {
    Unpoison(slab, kSlabBytes);
    m_Slabs = slab->next;
    std::free(slab);
  }
  // Clears the pointers into freed slabs, so a second Release does nothing and Take can start
  // afresh.
  m_Classes = {};
}

}  // namespace Runtime::Lua
