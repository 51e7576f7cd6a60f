#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>

namespace Runtime {

// A digest of what one frame hands the driver, to tell a frame that would draw the same picture as the one before. It
// is made of what the draws read (values, contents and the versions of retained objects), not of how they came about.
// Something that a digest cannot vouch for, such as a texture that is drawn into, refuses the whole frame.
class FramePrint {
 public:
  FramePrint();
  ~FramePrint();

  void Restart();
  void Add(const void* data, size_t size);
  template <class T>
    requires std::is_trivially_copyable_v<T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  template <class T>
    requires std::is_trivially_copyable_v<T>
  void Add(std::span<const T> values) {
    Add(values.data(), values.size_bytes());
  }
  void Refuse() { m_Refused = true; }

  // None once refused.
  std::optional<uint64_t> Digest() const;

 private:
  struct State;

  std::unique_ptr<State> m_State;
  bool m_Refused = false;
};

}  // namespace Runtime
