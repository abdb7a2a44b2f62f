#include "core/Lumivex.h"

#include <cstring>

#include "core/frame_array.h"
#include "primitives/copy.h"
#include "primitives/dispatch.h"
#include "primitives/scratch.h"

namespace {
constexpr int32_t kInitialWorkBufferBytes = 1920000;  // one 800 x 600 frame
constexpr size_t kScratchFrames = 4;
}

CLumivex::CLumivex()
    : RefCount(0),
      FrameWidth(0),
      FrameHeight(0),
      FrameByteSize(0),
      FramePixels(nullptr),
      BackColor(0),
      RoiSize{0, 0},
      FrameStride(0),
      UseMask(0),
      WorkBufferCapacity(0),
      CellWidth(0),
      CellHeight(0),
      GdiplusInput() {
    WorkBuffer = lvx::AllocBytes(kInitialWorkBufferBytes);
    if (WorkBuffer) WorkBufferCapacity = kInitialWorkBufferBytes;
    // A failed start-up leaves the session closed: the destructor then shuts
    // nothing down and the drawing operations draw nothing.
    GdiplusToken.start(GdiplusInput);
    prim::selectCodePath();
    prim::attachThreadScratchPool();
}

CLumivex::~CLumivex() {
    ReleaseFrameResources();
    prim::detachThreadScratchPool();
}

// Snapshot, bitmap and buffer go before GDI+ is shut down; a caller's array
// bound by SetSafeArrayPtr is not the control's and stays untouched.
void CLumivex::ReleaseFrameResources() {
    FrameSnapshot.reset();
    FrameBitmap.reset();
    WorkBuffer.reset();
    WorkBufferCapacity = 0;
    FramePixels = nullptr;
    GdiplusToken.shutdown();
    if (prim::ScratchPool* pool = prim::threadScratchPool()) pool->trim();
}

// --- Properties.

HRESULT STDMETHODCALLTYPE CLumivex::get_UseMask(VARIANT_BOOL* Mask) {
    if (Mask == nullptr) return S_FALSE;
    *Mask = UseMask ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::put_UseMask(VARIANT_BOOL Mask) {
    UseMask = (Mask == VARIANT_TRUE) ? 1 : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::put_BackColor(long Color) {
    BackColor = Color;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::get_BackColor(long* Color) {
    if (Color == nullptr) return S_FALSE;
    *Color = BackColor;
    return S_OK;
}

// --- Frame exchange.

void CLumivex::BindFrame(uint8_t* pixels, int32_t width, int32_t height) {
    FramePixels = pixels;
    FrameWidth = width;
    FrameHeight = height;
    RoiSize = prim::Size{width, height};
    FrameStride = 4 * width;
    FrameByteSize = FrameStride * height;
    // Scratch kept between calls: at most four frames of free blocks.
    if (prim::ScratchPool* pool = prim::threadScratchPool())
        pool->setKeepLimit(kScratchFrames * static_cast<size_t>(FrameByteSize));
}

HRESULT STDMETHODCALLTYPE CLumivex::SetSafeArray(SAFEARRAY** Array) {
    if (Array == nullptr) return S_FALSE;
    uint8_t* data = nullptr;
    int32_t width = 0, height = 0;
    if (!lvx::ValidateFrameArray(*Array, &data, &width, &height)) return S_FALSE;
    const int32_t bytes = 4 * width * height;  // fits: the validation refuses larger frames
    if (bytes > WorkBufferCapacity) {
        lvx::ByteBuffer larger = lvx::AllocBytes(static_cast<size_t>(bytes));
        if (!larger) return S_FALSE;
        WorkBuffer = std::move(larger);
        WorkBufferCapacity = bytes;
    }
    std::memcpy(WorkBuffer.get(), data, static_cast<size_t>(bytes));
    BindFrame(WorkBuffer.get(), width, height);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::SetSafeArrayPtr(unsigned char* SafeArray) {
    uint8_t* data = nullptr;
    int32_t width = 0, height = 0;
    if (!lvx::ValidateFrameArray(reinterpret_cast<SAFEARRAY*>(SafeArray), &data, &width, &height))
        return S_FALSE;
    BindFrame(data, width, height);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::GetSafeArray(SAFEARRAY** Array) {
    return lvx::CreateFrameArray(Array, FramePixels, FrameWidth, FrameHeight) ? S_OK : S_FALSE;
}

// --- Helpers of the operations.

bool CLumivex::HasUsableFrame() const {
    return FramePixels != nullptr && FrameWidth >= 2 && FrameHeight >= 2;
}

uint8_t* CLumivex::SaveFrameCopy() {
    FrameSnapshot.allocate(static_cast<uint64_t>(FrameByteSize));
    if (FrameSnapshot) std::memcpy(FrameSnapshot.get(), FramePixels, static_cast<size_t>(FrameByteSize));
    return FrameSnapshot.get();
}

void CLumivex::FreeFrameCopy() { FrameSnapshot.reset(); }

CLumivex::ColorBytes CLumivex::BackColorBytes() const {
    const uint32_t color = static_cast<uint32_t>(BackColor);
    return ColorBytes{{static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                       static_cast<uint8_t>(color)}};
}

void CLumivex::FillWithBackColor(uint8_t* dst) const {
    prim::fillAC4(BackColorBytes(), dst, FrameStride, RoiSize);
}
