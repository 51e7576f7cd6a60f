#pragma once

namespace Runtime {

// How a tween spreads its change over its time. Scripts and templates pass these as numbers.
enum class Ease {
  // clang-format off
  Default, Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // clang-format on
};

// Exactly 0 at 0 and 1 at 1; some eases leave that range in between. Default, and any unknown number, is OutQuad.
double Eased(Ease ease, double progress);

}  // namespace Runtime
