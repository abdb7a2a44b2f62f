// TransformMirror: the frame test and the clamps of Completeness and Level.
#include "core/Lumivex.h"
#include "core/numeric.h"
#include "transforms/mirror.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformMirror(double Completeness, double Level, long Type) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    // Level within 0..100; a NaN counts as 0, which changes nothing.
    const double level = Level == Level ? (Level < 0.0 ? 0.0 : Level > 100.0 ? 100.0 : Level) : 0.0;
    if (c < lvx::CompletenessEpsilon || level < 0.001) return S_OK;
    const double k = (c * level) * 0.01;
    const int32_t strip =
        lvx::MirrorStripSize(FrameWidth, FrameHeight, static_cast<int32_t>(Type), k);
    if (strip > 0)
        lvx::ApplyMirror(FramePixels, FrameWidth, FrameHeight, static_cast<int32_t>(Type), strip);
    return S_OK;
}
