/*
 * Turns a tween's progress into its eased share. Eased settles the ends, Linear and out-of-range
 * numbers first, then looks up the "in" curve of the family and mirrors it for the other two
 * forms. The table and the arithmetic on the index both rely on the order of Ease, three forms to
 * a family.
 */
#include "runtime/motion/ease.h"

#include <cmath>
#include <numbers>

#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

using std::numbers::pi;

// Four parabolas, each a quarter as high as the next.
double Bounce(double t) {
  // Time runs backwards here: t = 1 gives x = 0, the top of the highest arc, and t = 0 gives x =
  // 2.75, where the last arc reaches 0. The arcs meet at height 0, at x = 1, 2 and 2.5.
  const double x = (1 - t) * 2.75;
  const auto arc = [x](double top, double height) { return height - (x - top) * (x - top); };
  return x < 1 ? arc(0, 1) : x < 2 ? arc(1.5, 1.0 / 4) : x < 2.5 ? arc(2.25, 1.0 / 16) : arc(2.625, 1.0 / 64);
}

// The "in" form of each family, in the order of Ease. The other two forms are mirror images.
constexpr double (*kFamilies[])(double) = {
    [](double t) { return 1 - std::cos(t * pi / 2); },
    [](double t) { return t * t; },
    [](double t) { return t * t * t; },
    [](double t) { return t * t * t * t; },
    [](double t) { return t * t * t * t * t; },
    [](double t) { return std::exp2(10 * (t - 1)); },
    [](double t) { return 1 - std::sqrt(1 - t * t); },
    [](double t) { return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * pi / 0.3); },
    [](double t) { return t * t * (2.70158 * t - 1.70158); },
    Bounce,
};

}  // namespace

double Eased(Ease ease, double progress) {
  // Written as a negation so that NaN also ends here.
  if (!(progress > 0)) return 0;
  if (progress >= 1) return 1;
  if (ease == Ease::Linear) return progress;
  if (ease < Ease::InSine || ease > Ease::InOutBounce) ease = Ease::OutQuad;

  // OutCubic is 7 places after InSine: 7 / 3 = 2 picks the cubic, and 7 % 3 = 1 the "out" form.
  const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
  const auto in = kFamilies[index / 3];
  switch (index % 3) {
    case 0:
      return in(progress);
    case 1:
      return 1 - in(1 - progress);
    default:
      // Two half-size copies that meet at 0.5: InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75.
      return progress < 0.5 ? in(2 * progress) / 2 : 1 - in(2 - 2 * progress) / 2;
  }
}

REFLECT_ENUM(Ease, Default, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
             InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
             InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce,
             OutBounce, InOutBounce)

}  // namespace Runtime
