// TransformResize: the checks of the caller's array; the held frame is only read.
#include "core/Lumivex.h"
#include "core/frame_array.h"
#include "transforms/resize_output.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformResize(SAFEARRAY** Output, long Color, long Type) {
    if (Output == nullptr || *Output == nullptr || !HasUsableFrame()) return S_FALSE;
    uint8_t* data = nullptr;
    int32_t width = 0, height = 0;
    if (!lvx::ValidateFrameArray(*Output, &data, &width, &height)) return S_FALSE;
    // S_FALSE too when the resize's tables cannot be had: then nothing is written.
    return lvx::ResizeIntoImage(FramePixels, FrameWidth, FrameHeight, data, width, height,
                                static_cast<uint32_t>(Color), static_cast<int32_t>(Type))
               ? S_OK
               : S_FALSE;
}
