// Small owners of the control's memory, COM objects and GDI+ objects: each
// frees what it holds when it goes out of scope, so every early return of an
// operation releases its scratch memory and objects.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include <gdiplus.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace lvx {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// A block of bytes from the C heap.
using ByteBuffer = std::unique_ptr<uint8_t[], FreeDeleter>;

// n bytes, contents undefined; empty when the memory cannot be had or n is 0.
inline ByteBuffer AllocBytes(size_t n) {
    return ByteBuffer(n ? static_cast<uint8_t*>(std::malloc(n)) : nullptr);
}

// A SAFEARRAY destroyed with the owner unless released.
class SafeArrayOwner {
public:
    SafeArrayOwner() = default;
    explicit SafeArrayOwner(SAFEARRAY* a) : array_(a) {}
    ~SafeArrayOwner() { reset(); }
    SafeArrayOwner(const SafeArrayOwner&) = delete;
    SafeArrayOwner& operator=(const SafeArrayOwner&) = delete;
    SafeArrayOwner(SafeArrayOwner&& o) noexcept : array_(o.release()) {}
    SafeArrayOwner& operator=(SafeArrayOwner&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    SAFEARRAY* get() const { return array_; }
    SAFEARRAY* release() {
        SAFEARRAY* a = array_;
        array_ = nullptr;
        return a;
    }
    void reset(SAFEARRAY* a = nullptr) {
        if (array_) SafeArrayDestroy(array_);
        array_ = a;
    }

private:
    SAFEARRAY* array_ = nullptr;
};

// A BSTR freed with the owner.
class BstrOwner {
public:
    BstrOwner() = default;
    explicit BstrOwner(BSTR s) : s_(s) {}
    explicit BstrOwner(const wchar_t* text) : s_(SysAllocString(text)) {}
    ~BstrOwner() { SysFreeString(s_); }
    BstrOwner(const BstrOwner&) = delete;
    BstrOwner& operator=(const BstrOwner&) = delete;
    BSTR get() const { return s_; }
    BSTR* out() {
        SysFreeString(s_);
        s_ = nullptr;
        return &s_;
    }

private:
    BSTR s_ = nullptr;
};

// A VARIANT cleared with the owner.
class VariantOwner {
public:
    VariantOwner() { VariantInit(&v_); }
    ~VariantOwner() { VariantClear(&v_); }
    VariantOwner(const VariantOwner&) = delete;
    VariantOwner& operator=(const VariantOwner&) = delete;
    VARIANT* get() { return &v_; }
    const VARIANT* get() const { return &v_; }

private:
    VARIANT v_;
};

// An interface pointer released with the owner.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out parameters: releases what is held first.
    T** out() {
        reset();
        return &p_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

// GDI+ start-up input of the control: version 1, no debug event callback,
// background thread and external codecs not suppressed.
using GdiplusInputBlock = Gdiplus::GdiplusStartupInput;

// One start-up of GDI+; shut down only if the start-up succeeded.
class GdiplusSession {
public:
    GdiplusSession() = default;
    ~GdiplusSession() { shutdown(); }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool start(const GdiplusInputBlock& input) {
        shutdown();
        ULONG_PTR token = 0;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
        token_ = token;
        started_ = true;
        return true;
    }
    void shutdown() {
        if (started_) Gdiplus::GdiplusShutdown(token_);
        started_ = false;
        token_ = 0;
    }
    bool started() const { return started_; }

private:
    ULONG_PTR token_ = 0;
    bool started_ = false;
};

// A GDI+ bitmap over the frame's own pixels and the last status of a call
// made with it; disposing of it leaves the pixels.
struct FrameBitmapHolder {
    Gdiplus::GpBitmap* bitmap = nullptr;
    Gdiplus::GpStatus lastStatus = Gdiplus::Ok;
    FrameBitmapHolder() = default;
    ~FrameBitmapHolder() {
        if (bitmap) Gdiplus::DllExports::GdipDisposeImage(bitmap);
    }
    FrameBitmapHolder(const FrameBitmapHolder&) = delete;
    FrameBitmapHolder& operator=(const FrameBitmapHolder&) = delete;
};

using FrameBitmapOwner = std::unique_ptr<FrameBitmapHolder>;

}  // namespace lvx
