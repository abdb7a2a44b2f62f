// The operations timed in the control (Windows build, under Wine) and as
// plain workers (native build): one row each, the worker being the one the
// method runs with the method's arguments after its clamps.
#pragma once

#include <cstdint>

#include "adjust/brightness.h"
#include "adjust/grayscale.h"
#include "adjust/hue.h"
#include "adjust/level_tables.h"
#include "effects/blur.h"
#include "effects/canny_edges.h"
#include "effects/edge_map.h"
#include "effects/filter_workers.h"
#include "effects/gaussian.h"
#include "effects/noise.h"
#include "effects/rank.h"
#include "effects/swap.h"

#ifdef _WIN32
#include "core/Lumivex.h"
#define LUMIVEX_METHOD(call) , [](CLumivex* c) { return c->call; }
#else
#define LUMIVEX_METHOD(call)
#endif

namespace bench_dll {

struct TimedOp {
    const char* name;
    void (*worker)(uint8_t* pixels, int32_t w, int32_t h);
#ifdef _WIN32
    HRESULT (*method)(CLumivex* control);
#endif
};

inline void invert(uint8_t* p, int32_t w, int32_t h) {
    lvx::LevelTable t;
    lvx::BuildInvertTable(1.0, &t);
    lvx::ApplyTablesToPixels(p, w * h, t.data(), t.data(), t.data(), false);
}

// Add a row for each new family.
const TimedOp kTimedOps[] = {
    {"AdjustInvert", invert LUMIVEX_METHOD(AdjustInvert(1.0))},
    {"AdjustBrightness",
     [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyBrightness(p, w, h, 1.0, 40, 40, 40); }
         LUMIVEX_METHOD(AdjustBrightness(1.0, 40))},
    {"AdjustHue", [](uint8_t* p, int32_t w, int32_t h) { lvx::TurnHue(p, w * h, 0.8, 77, false); }
                      LUMIVEX_METHOD(AdjustHue(0.8, 77))},
    {"AdjustGrayscale", [](uint8_t* p, int32_t w, int32_t h) { lvx::Grayscale(p, w, h, 0.5, false); }
                            LUMIVEX_METHOD(AdjustGrayscale(0.5, VARIANT_FALSE))},
    {"AdjustSaturation", [](uint8_t* p, int32_t w, int32_t h) { lvx::Saturate(p, w, h, 1.0, 30); }
                             LUMIVEX_METHOD(AdjustSaturation(1.0, 30))},
    {"EffectBlur", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyBlur(p, w, h, 1.0, 100); }
                       LUMIVEX_METHOD(EffectBlur(1.0, 100))},
    {"EffectGaussianBlur_r10", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyGaussianBlur(p, w, h, 10); }
                                   LUMIVEX_METHOD(EffectGaussianBlur(1.0, 10))},
    {"EffectNoise", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyNoise(p, w, h, 30, false, 1234); }
                        LUMIVEX_METHOD(EffectNoise(1.0, 30, VARIANT_FALSE))},
    {"EffectMedian_type1", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyMedian(p, w, h, 1.0, 1); }
                               LUMIVEX_METHOD(EffectMedian(1.0, 1))},
    {"EffectMinimal_C0.5", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyMinimal(p, w, h, 0.5, 1); }
                               LUMIVEX_METHOD(EffectMinimal(0.5, 1))},
    {"FilterSobel", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplySobel(p, w, h, 1.0, 0); }
                        LUMIVEX_METHOD(FilterSobel(1.0, 0))},
    {"FilterBlur5", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyBoxBlur(p, w, h, 1.0, 5); }
                        LUMIVEX_METHOD(FilterBlur(1.0, 5))},
    {"FilterCanny", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplyCanny(p, w, h, 1.0, 50, 150); }
                        LUMIVEX_METHOD(FilterCanny(1.0, 50, 150))},
    {"UtilitySwapChannels", [](uint8_t* p, int32_t w, int32_t h) { lvx::ApplySwapChannels(p, w, h, 2, 0, 1); }
                                LUMIVEX_METHOD(UtilitySwapChannels(2, 0, 1))},
};

}  // namespace bench_dll

#undef LUMIVEX_METHOD
