#pragma once

#include <utility>

namespace Runtime {

enum class GpuKind { Texture, Buffer, VertexArray, Framebuffer, Program };

namespace Detail {
unsigned MakeGpuObject(GpuKind kind);
void DeleteGpuObject(GpuKind kind, unsigned name);
}  // namespace Detail

// Owns one GL object, which is made when it is first asked for. So is the context: what is never drawn needs none.
template <GpuKind Kind>
class GpuName {
 public:
  GpuName() = default;
  GpuName(GpuName&& other) noexcept : m_Name(std::exchange(other.m_Name, 0)) {}
  GpuName& operator=(GpuName&& other) noexcept {
    std::swap(m_Name, other.m_Name);
    return *this;
  }
  ~GpuName() { Reset(); }

  explicit operator bool() const { return m_Name != 0; }
  unsigned Get() { return m_Name ? m_Name : m_Name = Detail::MakeGpuObject(Kind); }
  // 0 until Get has made it.
  unsigned Peek() const { return m_Name; }
  void Reset() {
    if (m_Name) Detail::DeleteGpuObject(Kind, std::exchange(m_Name, 0));
  }

 private:
  unsigned m_Name = 0;
};

}  // namespace Runtime
