#include "effects/noise_tick_source.h"

#include <windows.h>

#include <atomic>

namespace lvx {

namespace {

uint32_t SystemTicks() { return GetTickCount(); }

// Tests set it while controls on other threads may read it.
std::atomic<TickSource> tickSource{SystemTicks};

}  // namespace

void SetEffectTickSource(TickSource source) {
    tickSource.store(source ? source : SystemTicks, std::memory_order_release);
}

uint32_t EffectTicks() { return tickSource.load(std::memory_order_acquire)(); }

}  // namespace lvx
