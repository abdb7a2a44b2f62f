// TransformShift: the frame test, the offsets and the move over BackColor.
#include "core/Lumivex.h"
#include "transforms/shift.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformShift(double Completeness, long X, long Y) {
    if (!HasUsableFrame()) return S_FALSE;
    const lvx::ShiftPlan plan = lvx::PlanShift(Completeness, static_cast<int32_t>(X),
                                               static_cast<int32_t>(Y), FrameWidth, FrameHeight);
    if (plan.kind == lvx::ShiftPlan::Unchanged) return S_OK;
    // ShiftInPlace requires |dx| < width and |dy| < height, so a picture pushed wholly out must
    // end here: at completeness 1, X = 100 on a 100-pixel-wide frame gives FillOnly, while X = 99
    // still moves one column.
    if (plan.kind == lvx::ShiftPlan::FillOnly) {
        FillWithBackColor(FramePixels);
        return S_OK;
    }
    lvx::ShiftInPlace(FramePixels, FrameWidth, FrameHeight, plan.dx, plan.dy, BackColorBytes());
    return S_OK;
}
