// TransformResample: the frame test, the clamps and the snapshot.
#include "core/Lumivex.h"
#include "core/numeric.h"
#include "transforms/resample.h"

// Times is held to 1..the shorter side, so n repeats never ask for a tile under one pixel. With no
// snapshot, or when ApplyResample returns false, the frame stays as it was and the answer is still
// S_OK.
HRESULT STDMETHODCALLTYPE CLumivex::TransformResample(double Completeness, long Times) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    const int32_t most = FrameWidth < FrameHeight ? FrameWidth : FrameHeight;
    const int32_t n = Times < 1 ? 1 : Times > most ? most : static_cast<int32_t>(Times);
    if (c < lvx::CompletenessEpsilon || n < 2) return S_OK;
    const uint8_t* snapshot = SaveFrameCopy();
    if (snapshot == nullptr) return S_OK;
    lvx::ApplyResample(snapshot, FramePixels, FrameWidth, FrameHeight,
                       lvx::PlanResample(FrameWidth, FrameHeight, n, c));
    // Reached whether or not the tiling succeeded, so the copy is released on both outcomes.
    FreeFrameCopy();
    return S_OK;
}
