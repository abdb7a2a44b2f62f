// The clock whose tick count seeds EffectNoise and EffectDiffuse.
#pragma once

#include <cstdint>

namespace lvx {

using TickSource = uint32_t (*)();

// Makes `source` the clock of the random effects (tests make it repeatable);
// NULL restores the system tick count.
void SetEffectTickSource(TickSource source);

// The current clock's tick count. Either may be called from any thread.
uint32_t EffectTicks();

}  // namespace lvx
