#pragma once

#include <array>

#include "runtime/core/maths/color.h"
#include "runtime/motion/tween.h"

namespace Runtime {

class Tweener;
using TweenerPtr = std::shared_ptr<Tweener>;

// A tween of one value, from what it is when the tween starts. Numbers, vectors and colours are all up to four
// channels.
class Tweener final : public Tween {
 public:
  struct Channels {
    std::array<double, 4> values{};

    Channels() = default;
    Channels(float number) : values{number} {}
    Channels(int number) : values{static_cast<double>(number)} {}
    Channels(Vector2 v) : values{v.x, v.y} {}
    Channels(Vector3 v) : values{v.x, v.y, v.z} {}
    Channels(Vector4 v) : values{v.x, v.y, v.z, v.w} {}
    Channels(Color color) : Channels(color.ToVector()) {}

    template <class T>
    T As() const {
      const Vector4 v(values[0], values[1], values[2], values[3]);
      if constexpr (std::same_as<T, int>) {
        return RoundToInt(values[0]);
      } else if constexpr (std::same_as<T, float>) {
        return v.x;
      } else if constexpr (std::same_as<T, Vector2>) {
        return v.Xy();
      } else if constexpr (std::same_as<T, Vector3>) {
        return v.Xyz();
      } else {
        return T(v);
      }
    }
  };

  // How it reaches the value. It dies when `isGone` answers true.
  struct Access {
    Callback<Channels()> get;
    Callback<void(const Channels&)> set;
    Callback<bool()> isGone;
  };

  // Use Tweens::To, which also starts it.
  Tweener(Access access, Channels end, float duration);

  // Turns it round: the value jumps to the given end at once, and goes back to what it was.
  TweenerPtr From();
  // The given end is an offset from the start.
  TweenerPtr SetRelative(bool relative = true);
  // Rounds to whole numbers.
  TweenerPtr SetSnapping(bool snapping = true);
  // The channels are degrees, and each goes the shorter way round unless it is relative.
  TweenerPtr SetShortestTurn(bool shortest = true);

 private:
  void Begin() override;
  void Show(Moment moment, bool withCallbacks) override;
  void Release() override { m_Access = {}; }
  bool IsOrphaned() const override { return Tween::IsOrphaned() || m_Access.isGone(); }

  TweenerPtr Self() { return std::static_pointer_cast<Tweener>(shared_from_this()); }

  Access m_Access;
  std::optional<Channels> m_Start;
  Channels m_End;
  bool m_Relative = false;
  bool m_Snapping = false;
  bool m_ShortestTurn = false;
};

}  // namespace Runtime
