// Owners of the GDI+ objects, the screen device context and the text font of
// one drawing call, and the bracket that wraps the frame in a GDI+ bitmap.
// Every owner frees its object when it goes out of scope, so that each exit
// of a drawing operation releases what it made.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <gdiplus.h>

#include "core/Lumivex.h"

namespace lvx {

// A GDI+ object released through its flat-API delete function.
template <typename T, Gdiplus::GpStatus(WINGDIPAPI* Delete)(T*)>
class GdipOwner {
public:
    GdipOwner() = default;
    ~GdipOwner() { reset(); }
    GdipOwner(const GdipOwner&) = delete;
    GdipOwner& operator=(const GdipOwner&) = delete;
    T* get() const { return p_; }
    // For the out parameter of a create function: releases what is held first.
    T** out() {
        reset();
        return &p_;
    }
    // Takes the status of the create call that filled out(): a call that
    // failed may leave a stale pointer there (Wine's font creation does),
    // which is dropped without being freed.
    bool accept(Gdiplus::GpStatus status) {
        if (status != Gdiplus::Ok) p_ = nullptr;
        return p_ != nullptr;
    }
    void reset() {
        if (p_) Delete(p_);
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

using PenOwner = GdipOwner<Gdiplus::GpPen, Gdiplus::DllExports::GdipDeletePen>;
using BrushOwner = GdipOwner<Gdiplus::GpBrush, Gdiplus::DllExports::GdipDeleteBrush>;
using PathOwner = GdipOwner<Gdiplus::GpPath, Gdiplus::DllExports::GdipDeletePath>;
using RegionOwner = GdipOwner<Gdiplus::GpRegion, Gdiplus::DllExports::GdipDeleteRegion>;
using FontOwner = GdipOwner<Gdiplus::GpFont, Gdiplus::DllExports::GdipDeleteFont>;

// The drawing context of a call on the frame bitmap: flushed, then deleted.
class GraphicsOwner {
public:
    GraphicsOwner() = default;
    ~GraphicsOwner() { reset(); }
    GraphicsOwner(const GraphicsOwner&) = delete;
    GraphicsOwner& operator=(const GraphicsOwner&) = delete;
    Gdiplus::GpGraphics* get() const { return g_; }
    Gdiplus::GpGraphics** out() {
        reset();
        return &g_;
    }
    // Takes the status of the create call that filled out(): a call that
    // failed may leave a stale pointer there (Wine's font creation does),
    // which is dropped without being freed.
    bool accept(Gdiplus::GpStatus status) {
        if (status != Gdiplus::Ok) g_ = nullptr;
        return g_ != nullptr;
    }
    void reset() {
        if (g_) {
            Gdiplus::DllExports::GdipFlush(g_, Gdiplus::FlushIntentionFlush);
            Gdiplus::DllExports::GdipDeleteGraphics(g_);
        }
        g_ = nullptr;
    }

private:
    Gdiplus::GpGraphics* g_ = nullptr;
};

// The device context of the whole screen, released with the owner.
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// BeginFrameDrawing for the life of the scope, EndFrameDrawing at its end.
class FrameDrawingScope {
public:
    explicit FrameDrawingScope(CLumivex& control) : control_(control) {
        control_.BeginFrameDrawing();
    }
    ~FrameDrawingScope() { control_.EndFrameDrawing(); }
    FrameDrawingScope(const FrameDrawingScope&) = delete;
    FrameDrawingScope& operator=(const FrameDrawingScope&) = delete;

private:
    CLumivex& control_;
};

// The drawing context on the control's frame bitmap; stays empty without one.
void OpenFrameGraphics(const CLumivex& control, GraphicsOwner& out);

// The font of a text call from the host's font object: the screen's font
// for NULL or for a handle GetObjectA cannot read, else the font of the
// object's LOGFONTA. False when the object offers no IFont (no font made).
bool CreateTextFont(IFontDisp* font, HDC dc, FontOwner& out);

}  // namespace lvx
