// TransformPerspective and TransformSkew: the frame test, the clamps, the
// snapshot and the BackColor ground; the quadrangles and the warp are in
// warp.cpp.
#include <cmath>

#include "core/Lumivex.h"
#include "core/numeric.h"
#include "transforms/warp.h"

// Shared body of both transforms; `perspective` selects the corner function and the matching warp
// model together.
HRESULT CLumivex::WarpIntoQuadrangle(double Completeness, VARIANT_BOOL Vertical, double Angle,
                                     bool perspective) {
    if (!HasUsableFrame()) return S_FALSE;
    const double a = lvx::WarpAngle(lvx::OperationCompleteness(Completeness), Angle);
    // Leaves before the frame is copied or filled when the turn is negligible, for instance at
    // completeness 0.
    if (std::fabs(a) < 0.001) return S_OK;
    prim::Quad quad;
    (perspective ? lvx::PerspectiveQuad : lvx::SkewQuad)(FrameWidth, FrameHeight,
                                                         Vertical == VARIANT_TRUE, a, quad);
    // The copy has to be taken before the fill, since the fill overwrites the pixels the warp
    // reads. Without a copy the frame stays untouched and the call still reports S_OK.
    const uint8_t* snapshot = SaveFrameCopy();
    if (snapshot == nullptr) return S_OK;
    // The warp writes only inside the quadrangle, so this ground is what shows around it.
    FillWithBackColor(FramePixels);
    lvx::WarpIntoQuad(snapshot, FramePixels, FrameWidth, FrameHeight, quad,
                      perspective ? prim::WarpPerspective : prim::WarpAffine);
    FreeFrameCopy();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::TransformPerspective(double Completeness, VARIANT_BOOL Vertical,
                                                         double Angle) {
    return WarpIntoQuadrangle(Completeness, Vertical, Angle, true);
}

HRESULT STDMETHODCALLTYPE CLumivex::TransformSkew(double Completeness, VARIANT_BOOL Vertical,
                                                  double Angle) {
    return WarpIntoQuadrangle(Completeness, Vertical, Angle, false);
}
