// CLumivex: the image-operations control. It holds at most one frame, a
// working buffer that frames are copied into, the UseMask and BackColor
// properties and its own start-up of GDI+. Every interface method is a
// member and answers S_OK or S_FALSE; none lets a C++ exception out.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <ocidl.h>

#include <cstdint>

#include "core/owners.h"
#include "lumivex_interface.h"
#include "primitives/image.h"
#include "primitives/scratch.h"
#include "server/module.h"

class CLumivex final : public ILumivex, public IProvideClassInfo {
public:
    CLumivex();
    ~CLumivex();
    CLumivex(const CLumivex&) = delete;
    CLumivex& operator=(const CLumivex&) = delete;

    // --- COM identity (server/control_com.cpp). An aggregated control hands
    // its IUnknown calls, from both function tables, to the outer object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // The control's own answer: ILumivex, IDispatch and IUnknown as the
    // ILumivex pointer, IProvideClassInfo as the second one, AddRef'd.
    HRESULT InternalQueryInterface(REFIID riid, void** object);
    // Makes this control part of `outer`, which it does not hold a reference to.
    void AttachOuter(IUnknown* outer) { OuterUnknown = outer; }
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argError) override;

    // --- Properties and frame exchange.
    HRESULT STDMETHODCALLTYPE get_UseMask(VARIANT_BOOL* Mask);
    HRESULT STDMETHODCALLTYPE put_UseMask(VARIANT_BOOL Mask);
    HRESULT STDMETHODCALLTYPE SetSafeArray(SAFEARRAY** Array);
    HRESULT STDMETHODCALLTYPE SetSafeArrayPtr(unsigned char* SafeArray);
    HRESULT STDMETHODCALLTYPE GetSafeArray(SAFEARRAY** Array);
    HRESULT STDMETHODCALLTYPE put_BackColor(long Color);
    HRESULT STDMETHODCALLTYPE get_BackColor(long* Color);

    // --- Colour adjustments.
    HRESULT STDMETHODCALLTYPE AdjustBrightness(double Completeness, long Level);
    HRESULT STDMETHODCALLTYPE AdjustBrightnessEx(double Completeness, long LevelR, long LevelG,
                                                 long LevelB);
    HRESULT STDMETHODCALLTYPE AdjustContrast(double Completeness, double Level);
    HRESULT STDMETHODCALLTYPE AdjustGamma(double Completeness, double Level);
    HRESULT STDMETHODCALLTYPE AdjustEqualize(double Completeness);
    HRESULT STDMETHODCALLTYPE AdjustGrayscale(double Completeness, VARIANT_BOOL Desaturate);
    HRESULT STDMETHODCALLTYPE AdjustInvert(double Completeness);
    HRESULT STDMETHODCALLTYPE AdjustAutocontrast(double Completeness);
    HRESULT STDMETHODCALLTYPE AdjustAutolevels(double Completeness);
    HRESULT STDMETHODCALLTYPE AdjustHue(double Completeness, double Angle);
    HRESULT STDMETHODCALLTYPE AdjustSaturation(double Completeness, double Level);
    HRESULT STDMETHODCALLTYPE AdjustPosterize(double Completeness, long Levels);
    HRESULT STDMETHODCALLTYPE AdjustTemperature(double Completeness, double Level);
    HRESULT STDMETHODCALLTYPE AdjustColorize(double Completeness, long Red, long Green, long Blue);
    HRESULT STDMETHODCALLTYPE AdjustThreshold(double Completeness, long Level,
                                              VARIANT_BOOL Grayscale);

    // --- Effects.
    HRESULT STDMETHODCALLTYPE EffectBlur(double Completeness, double Level);
    HRESULT STDMETHODCALLTYPE EffectSharpen(double Completeness, double Level);
    HRESULT STDMETHODCALLTYPE EffectMosaic(double Completeness, long Size, VARIANT_BOOL Simple);
    HRESULT STDMETHODCALLTYPE EffectGaussianBlur(double Completeness, long Size);
    HRESULT STDMETHODCALLTYPE EffectNoise(double Completeness, double Level, VARIANT_BOOL Mono);
    HRESULT STDMETHODCALLTYPE EffectDiffuse(double Completeness, double Distance);
    HRESULT STDMETHODCALLTYPE EffectMotionBlur(double Completeness, double Angle, double Distance);
    HRESULT STDMETHODCALLTYPE EffectEmboss(double Completeness, double Angle, double Distance,
                                           double Amount);
    HRESULT STDMETHODCALLTYPE EffectMinimal(double Completeness, long Size);
    HRESULT STDMETHODCALLTYPE EffectMaximal(double Completeness, long Size);
    HRESULT STDMETHODCALLTYPE EffectDeinterlace(double Completeness, VARIANT_BOOL Even,
                                                VARIANT_BOOL Interpolate);
    HRESULT STDMETHODCALLTYPE EffectMedian(double Completeness, long MedianType);

    // --- Neighbourhood filters and edge maps.
    HRESULT STDMETHODCALLTYPE FilterPrewitt(double Completeness, long Type);
    HRESULT STDMETHODCALLTYPE FilterScharr(double Completeness, long Type);
    HRESULT STDMETHODCALLTYPE FilterSobel(double Completeness, long Type);
    HRESULT STDMETHODCALLTYPE FilterSobelExt(double Completeness, long Type);
    HRESULT STDMETHODCALLTYPE FilterRoberts(double Completeness, long Type);
    HRESULT STDMETHODCALLTYPE FilterLaplace(double Completeness, long Type);
    HRESULT STDMETHODCALLTYPE FilterHipass(double Completeness, long Type);
    HRESULT STDMETHODCALLTYPE FilterLowpass(double Completeness, long Type);
    HRESULT STDMETHODCALLTYPE FilterBlur(double Completeness, long Size);
    HRESULT STDMETHODCALLTYPE FilterCanny(double Completeness, double LowThresh,
                                          double HighThresh);

    // --- Channel swap.
    HRESULT STDMETHODCALLTYPE UtilitySwapChannels(unsigned char nChannel0,
                                                  unsigned char nChannel1,
                                                  unsigned char nChannel2);

    // --- Geometric transforms.
    HRESULT STDMETHODCALLTYPE TransformFlip(double Completeness, VARIANT_BOOL Vertical);
    HRESULT STDMETHODCALLTYPE TransformPerspective(double Completeness, VARIANT_BOOL Vertical,
                                                   double Angle);
    HRESULT STDMETHODCALLTYPE TransformSkew(double Completeness, VARIANT_BOOL Vertical, double Angle);
    HRESULT STDMETHODCALLTYPE TransformShift(double Completeness, long X, long Y);
    HRESULT STDMETHODCALLTYPE TransformRotate(double Completeness, double Angle);
    HRESULT STDMETHODCALLTYPE TransformResample(double Completeness, long Times);
    HRESULT STDMETHODCALLTYPE TransformZoom(double Completeness, long Zoom);
    HRESULT STDMETHODCALLTYPE TransformMirror(double Completeness, double Level, long Type);
    HRESULT STDMETHODCALLTYPE TransformResize(SAFEARRAY** Output, long Color, long Type);
    HRESULT STDMETHODCALLTYPE TransformTwirl(double Completeness, double Angle, long Degree);
    HRESULT STDMETHODCALLTYPE TransformSphere(double Completeness, long CenterX, long CenterY,
                                              long RadiusX, long RadiusY, double Degree);
    HRESULT STDMETHODCALLTYPE TransformCylinder(double Completeness, long Center, long Radius,
                                                double Degree, long Type);

    // --- Overlay drawing.
    HRESULT STDMETHODCALLTYPE DrawLine(double Completeness, long X1, long Y1, long X2, long Y2,
                                       long Color, long Alpha, long Size);
    HRESULT STDMETHODCALLTYPE DrawRectangle(double Completeness, long Left, long Top, long Right,
                                            long Bottom, long Color, long Alpha, VARIANT_BOOL Solid);
    HRESULT STDMETHODCALLTYPE DrawEllipse(double Completeness, long Left, long Top, long Right,
                                          long Bottom, long Color, long Alpha, VARIANT_BOOL Solid);
    HRESULT STDMETHODCALLTYPE DrawInvRectangle(double Completeness, long Left, long Top, long Right,
                                               long Bottom, long Color, long Alpha);
    HRESULT STDMETHODCALLTYPE DrawInvEllipse(double Completeness, long Left, long Top, long Right,
                                             long Bottom, long Color, long Alpha);
    HRESULT STDMETHODCALLTYPE DrawImage(double Completeness, long Left, long Top, SAFEARRAY** Image,
                                        long Color, long Alpha);
    HRESULT STDMETHODCALLTYPE DrawImagePtr(double Completeness, long Left, long Top,
                                           unsigned char* Image, long Color, long Alpha);
    HRESULT STDMETHODCALLTYPE DrawTextA(double Completeness, long Left, long Top, BSTR Text,
                                        IFontDisp* Font, long Color, long Alpha);
    HRESULT STDMETHODCALLTYPE DrawText2(double Completeness, long Left, long Top, long Right,
                                        long Bottom, BSTR Text, IFontDisp* Font, long Color,
                                        long Alpha);
    HRESULT STDMETHODCALLTYPE DrawCredits(double Completeness, BSTR Text, IFontDisp* Font,
                                          long Color, long Alpha, long Type);
    HRESULT STDMETHODCALLTYPE DrawBorder(double Completeness, long Color, long Size, long Type);
    HRESULT STDMETHODCALLTYPE DrawMovObject(double Completeness, long Type, long Divisions,
                                            long Color, long Alpha);

    // --- Helpers of the operations (not part of the interface).

    // The usable-frame test: pixels held, width and height at least 2.
    bool HasUsableFrame() const;
    // Copies the whole frame into FrameSnapshot and returns it; NULL (and no
    // snapshot) when the memory cannot be had. Expects no snapshot to be held.
    uint8_t* SaveFrameCopy();
    // Frees FrameSnapshot; safe without one.
    void FreeFrameCopy();
    // Bytes 0..2 of every pixel of the frame-size image at dst become
    // BackColor's blue, green and red; byte 3 keeps its value.
    void FillWithBackColor(uint8_t* dst) const;
    // BackColor as the blue, green and red bytes of a pixel.
    struct ColorBytes {
        uint8_t bytes[3];
        operator const uint8_t*() const { return bytes; }
    };
    ColorBytes BackColorBytes() const;
    // One table for bytes 0, 1 and 2 of every pixel, honouring UseMask;
    // false (frame untouched) for a NULL table.
    bool ApplyLevelTable(const uint8_t* table);
    // Red, green and blue tables for bytes 2, 1 and 0, honouring UseMask;
    // false (frame untouched) when any table is NULL.
    bool ApplyChannelTables(const uint8_t* red, const uint8_t* green, const uint8_t* blue);
    // The bracket of a GDI+ drawing call: rows turned top-down and wrapped in
    // FrameBitmap; then the bitmap disposed of, the rows turned back and
    // every alpha byte set to 0.
    void BeginFrameDrawing();
    void EndFrameDrawing();

    // Read access for tests and host diagnostics.
    int32_t frameWidth() const { return FrameWidth; }
    int32_t frameHeight() const { return FrameHeight; }
    const uint8_t* framePixels() const { return FramePixels; }
    int32_t workBufferCapacity() const { return WorkBufferCapacity; }
    const uint8_t* workBuffer() const { return WorkBuffer.get(); }
    bool gdiplusStarted() const { return GdiplusToken.started(); }
    // The GDI+ bitmap over the frame inside the drawing bracket, NULL outside.
    Gdiplus::GpBitmap* frameBitmap() const { return FrameBitmap ? FrameBitmap->bitmap : nullptr; }

private:
    void ReleaseFrameResources();
    // Takes a validated frame: its pixels at `pixels`, width and height.
    void BindFrame(uint8_t* pixels, int32_t width, int32_t height);
    // TransformPerspective (perspective) and TransformSkew (affine): the
    // picture warped into its quadrangle over BackColor.
    HRESULT WarpIntoQuadrangle(double Completeness, VARIANT_BOOL Vertical, double Angle,
                               bool perspective);

    // Fields in the order of the control's data model.
    ULONG RefCount;
    int32_t FrameWidth;
    int32_t FrameHeight;
    int32_t FrameByteSize;
    uint8_t* FramePixels;
    prim::Scratch<uint8_t> FrameSnapshot;
    lvx::FrameBitmapOwner FrameBitmap;
    long BackColor;
    prim::Size RoiSize;
    int32_t FrameStride;
    uint32_t UseMask;
    lvx::ByteBuffer WorkBuffer;
    int32_t WorkBufferCapacity;
    int32_t CellWidth;
    int32_t CellHeight;
    lvx::GdiplusSession GdiplusToken;
    lvx::GdiplusInputBlock GdiplusInput;

    // COM identity (not in the model): the outer object of an aggregated
    // control, and the module lock every living control holds.
    IUnknown* OuterUnknown = nullptr;
    lvx::ModuleLock ModuleLockHeld;
};
