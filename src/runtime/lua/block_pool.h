#pragma once

#include <array>
#include <cstddef>

namespace Runtime::Lua {

// The small blocks of one Lua environment, kept in a list for each size. Scripts make and drop small objects at a
// great rate, and the process's heap serves them slowly once other threads have freed much into it; a list answers
// at once. The environment owns it and uses it on one thread at a time. Its memory goes back to the heap only when
// it is released, after every block has been given back.
class BlockPool {
 public:
  // Larger blocks come from the heap.
  static constexpr size_t kLargest = 256;

  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool() { Release(); }

  static bool Holds(size_t size) { return size > 0 && size <= kLargest; }
  // Whether a block of one size serves for the other, as both are held.
  static bool AreAlike(size_t size, size_t other) { return ClassOf(size) == ClassOf(other); }

  // Null when the heap has no memory left.
  void* Take(size_t size);
  void Give(void* block, size_t size);
  void Release();

 private:
  static constexpr size_t kGrain = 16;
  static constexpr size_t kSlabBytes = 16 << 10;

  struct Free {
    Free* next;
  };
  // Each slab begins with the address of the one before, in a grain of its own.
  struct alignas(kGrain) Slab {
    Slab* next;
  };
  // Carved in order, then handed out again from the list.
  struct SizeClass {
    Free* free = nullptr;
    std::byte* carved = nullptr;
    std::byte* end = nullptr;
  };

  static size_t ClassOf(size_t size) { return (size - 1) / kGrain; }
  static size_t BlockBytes(size_t sizeClass) { return (sizeClass + 1) * kGrain; }
  bool AddSlab(SizeClass& sizeClass);

  std::array<SizeClass, kLargest / kGrain> m_Classes{};
  Slab* m_Slabs = nullptr;
};

}  // namespace Runtime::Lua
