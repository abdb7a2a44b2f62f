// EffectNoise and EffectDiffuse: the frame test, the clamps and the seed,
// read from the tick count once per call.
#include "core/Lumivex.h"
#include "core/numeric.h"
#include "effects/diffuse.h"
#include "effects/noise.h"
#include "effects/noise_tick_source.h"

HRESULT STDMETHODCALLTYPE CLumivex::EffectNoise(double Completeness, double Level,
                                                VARIANT_BOOL Mono) {
    if (!HasUsableFrame()) return S_FALSE;
    // L = trunc(C * Level) within 1..1000 (a NaN product gives 0, raised to 1).
    int32_t amplitude = lvx::TruncToInt(lvx::ClampCompleteness(Completeness) * Level);
    amplitude = amplitude < 1 ? 1 : amplitude > 1000 ? 1000 : amplitude;
    lvx::ApplyNoise(FramePixels, FrameWidth, FrameHeight, static_cast<double>(amplitude),
                    Mono == VARIANT_TRUE, lvx::EffectTicks());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::EffectDiffuse(double Completeness, double Distance) {
    if (!HasUsableFrame()) return S_FALSE;
    // Distance within 1..255, not scaled by C; the worker takes a NaN as 1.
    const double distance = Distance < 1.0 ? 1.0 : Distance > 255.0 ? 255.0 : Distance;
    lvx::ApplyDiffuse(FramePixels, FrameWidth, FrameHeight, lvx::ClampCompleteness(Completeness),
                      distance, lvx::EffectTicks());
    return S_OK;
}
