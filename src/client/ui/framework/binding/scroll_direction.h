#pragma once

namespace Engine {

// The axis along which the list widgets scroll, and along which an animation player's mask grows.
enum class ScrollDirection { Vertical, Horizontal };

}  // namespace Engine
