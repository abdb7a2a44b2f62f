// TransformShift: the frame test, the offsets, the snapshot and the fill.
#include "core/Lumivex.h"
#include "transforms/shift.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformShift(double Completeness, long X, long Y) {
    if (!HasUsableFrame()) return S_FALSE;
    const lvx::ShiftPlan plan = lvx::PlanShift(Completeness, static_cast<int32_t>(X),
                                               static_cast<int32_t>(Y), FrameWidth, FrameHeight);
    if (plan.kind == lvx::ShiftPlan::Unchanged) return S_OK;
    if (plan.kind == lvx::ShiftPlan::FillOnly) {
        FillWithBackColor(FramePixels);
        return S_OK;
    }
    // Without a snapshot the frame stays as it was.
    const uint8_t* snapshot = SaveFrameCopy();
    if (snapshot == nullptr) return S_OK;
    FillWithBackColor(FramePixels);
    lvx::PlaceShifted(snapshot, FramePixels, FrameWidth, FrameHeight, plan.dx, plan.dy);
    FreeFrameCopy();
    return S_OK;
}
