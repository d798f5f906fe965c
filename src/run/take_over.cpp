#include "run/take_over.h"

#include "run/run.h"

namespace {
constexpr int32_t kNoticeFrames = 60;
}  // namespace

void TakeOver(Run& run, int32_t frame) {
  if (!run.replaying) return;
  DropReplayFrom(run.replay, frame);
  run.replaying = false;
  ShowNotice(run, "you have the controls", kNoticeFrames);
}
