#include "scene/shadow.h"

#include <cstdint>
#include <limits>

namespace {

constexpr Fixed kHundred = 6553600;  // 100.0: at this height the shadow is half size

// k = FixedDiv(100.0, divisor) is defined only for a divisor that keeps the
// quotient inside 32 bits; that excludes 0 and everything below it too.
bool ScaleFactorDefined(Fixed divisor) {
  if (divisor <= 0) return false;
  return (int64_t{kHundred} * 65536) / divisor <= std::numeric_limits<Fixed>::max();
}

}  // namespace

void ShadowUpdate(SceneObject& shadow, SceneContext& context) {
  const Matrix& pose = context.flightState->aircraftPose;
  const Fixed divisor = FixedAdd(pose.at(1, 3), kHundred);
  // An aircraft at or below -100.0 has no shadow size; keep last frame's placement.
  if (!ScaleFactorDefined(divisor)) return;

  shadow.Placement = pose;
  const Fixed k = FixedDiv(kHundred, divisor);
  Matrix scale{};
  scale.at(0, 0) = scale.at(1, 1) = scale.at(2, 2) = k;
  scale.at(3, 3) = kFixedOne;
  const Matrix unscaled = shadow.Placement;
  MultiplyMatrix(scale, unscaled, shadow.Placement);  // toward the pilot, by k
  shadow.Placement.at(1, 3) = 0;                      // and flat on the ground
}
