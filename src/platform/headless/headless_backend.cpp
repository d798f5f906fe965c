#include "platform/headless/headless_backend.h"

#include "platform/platform.h"

void OpenHeadlessBackend(Platform& platform) {
  platform.hooks = PlatformHooks{};  // every service falls back to the record itself
}
