#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace Runtime {

class GpuGeometry;

// A digest of what one frame hands the driver, to tell a frame that would draw the same picture as the one on the
// screen. It is made of what the draws read (values, contents and the versions of retained objects), not of how they
// came about. Something that a digest cannot vouch for, such as a texture that is drawn into, refuses the whole frame.
//
// Geometry is compared apart from the rest, and lazily: a buffer that was not edited since the shown frame is the same,
// one whose sketch differs is not, and only one that looks alike is digested whole. Geometry that differs in two frames
// running is taken to be in motion and is not digested until it looks alike again, so that a frame which draws it
// costs no pass over its vertices; the frame after it stops is then drawn once more.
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
  // By content. The buffer must stay as it is until the frame has been compared.
  void Add(const GpuGeometry& geometry);
  void Refuse() { m_Refused = true; }

  // Whether this frame draws what the shown one drew. It never does once refused, nor after ForgetShown.
  bool MatchesShown();
  // This frame is now the one on the screen; or, once refused, nothing known is.
  void MarkShown();
  // The next frame is drawn whatever it shows. What was shown is still known, to tell geometry in motion.
  void ForgetShown() { m_Forgotten = true; }

 private:
  struct State;
  struct Content {
    const GpuGeometry* geometry;
    uint64_t version;
    uint64_t sketch;
    std::optional<uint64_t> digest;
    bool moving = false;
  };

  bool Compare(Content& now, const Content* shown) const;

  std::unique_ptr<State> m_State;
  bool m_Refused = false;
  bool m_Forgotten = true;
  uint64_t m_ShownDigest = 0;
  std::vector<Content> m_Contents;
  std::vector<Content> m_Shown;
};

}  // namespace Runtime
