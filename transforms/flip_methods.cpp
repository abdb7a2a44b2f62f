// TransformFlip: the frame test, the clamp and the snapshot; the pixel loop
// is in flip.cpp.
#include "core/Lumivex.h"
#include "core/numeric.h"
#include "primitives/mirror.h"
#include "transforms/flip.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformFlip(double Completeness, VARIANT_BOOL Vertical) {
    if (!HasUsableFrame()) return S_FALSE;
    const double c = lvx::OperationCompleteness(Completeness);
    const bool vertical = Vertical == VARIANT_TRUE;
    if (c == 1.0 && !UseMask) {
        // Every pixel lands on its mirrored place: no pixel is lost, none wins a tie.
        prim::mirrorAC4I(FramePixels, FrameStride, RoiSize,
                         vertical ? prim::MirrorRows : prim::MirrorColumns);
        return S_OK;
    }
    const uint8_t* snapshot = SaveFrameCopy();
    if (snapshot == nullptr) return S_OK;
    // Writes every pixel, places that nothing reaches in BackColor.
    lvx::FlipPixels(snapshot, FramePixels, FrameWidth, FrameHeight, c, vertical, UseMask != 0,
                    BackColorBytes());
    FreeFrameCopy();
    return S_OK;
}
