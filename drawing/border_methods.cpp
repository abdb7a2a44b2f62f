// DrawBorder: the frame test, the border width and the snapshot around the
// border worker.
#include "core/Lumivex.h"
#include "core/numeric.h"
#include "drawing/border.h"

HRESULT STDMETHODCALLTYPE CLumivex::DrawBorder(double Completeness, long Color, long Size,
                                               long Type) {
    if (!HasUsableFrame()) return S_FALSE;
    const int32_t s =
        lvx::BorderWidth(FrameWidth, FrameHeight, Size, lvx::OperationCompleteness(Completeness));
    if (s < 1) return S_OK;
    // Without the copy of the frame as it was the frame stays as it is.
    const uint8_t* snapshot = SaveFrameCopy();
    if (snapshot == nullptr) return S_OK;
    lvx::DrawBorderOver(FramePixels, snapshot, FrameWidth, FrameHeight, Color, s, Type);
    FreeFrameCopy();
    return S_OK;
}
