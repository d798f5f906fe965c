#include "run/take_over.h"

#include "run/run.h"

namespace {
constexpr int32_t kNoticeFrames = 60;
constexpr int32_t kOfferFrames = 600;
}  // namespace

void TakeOver(Run& run, int32_t frame) {
  if (!run.replaying) return;
  DropReplayFrom(run.replay, frame);
  run.replaying = false;
  ShowNotice(run, "you have the controls", kNoticeFrames);
}

void OfferToFlyOn(Run& run, int32_t frame) {
  if (!run.replaying) return;
  DropReplayFrom(run.replay, frame + 1);
  run.replaying = false;
  ShowNotice(run, "replay over: fly on, or Esc to quit", kOfferFrames);
}
