#include "server/class_factory.h"

#include <new>

#include "core/Lumivex.h"
#include "server/module.h"

namespace lvx {
namespace {

// The object an outer object aggregates: its own IUnknown and reference count
// around one control whose IUnknown calls go to the outer object. The control
// it embeds holds the module lock while it lives.
class AggregatedLumivex final : public IUnknown {
public:
    explicit AggregatedLumivex(IUnknown* outer) { control_.AttachOuter(outer); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown)) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return control_.InternalQueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refCount_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG count = --refCount_;
        if (count == 0) delete this;
        return count;
    }

private:
    ULONG refCount_ = 0;
    CLumivex control_;
};

class LumivexClassFactory final : public IClassFactory {
public:
    LumivexClassFactory() { ready_ = InitializeCriticalSectionAndSpinCount(&section_, 0) != FALSE; }
    ~LumivexClassFactory() {
        if (ready_) DeleteCriticalSection(&section_);
    }
    LumivexClassFactory(const LumivexClassFactory&) = delete;
    LumivexClassFactory& operator=(const LumivexClassFactory&) = delete;
    bool ready() const { return ready_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    // The class table's own reference is the first: the module is locked
    // exactly while a client holds one more.
    ULONG STDMETHODCALLTYPE AddRef() override {
        EnterCriticalSection(&section_);
        const LONG count = InterlockedIncrement(&refCount_);
        if (count == 2) LockModule();
        LeaveCriticalSection(&section_);
        return static_cast<ULONG>(count);
    }
    ULONG STDMETHODCALLTYPE Release() override {
        EnterCriticalSection(&section_);
        const LONG count = InterlockedDecrement(&refCount_);
        if (count == 1) UnlockModule();
        LeaveCriticalSection(&section_);
        if (count == 0) delete this;
        return static_cast<ULONG>(count);
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid,
                                             void** object) override {
        return CreateLumivexInstance(outer, riid, object);
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            LockModule();
        } else {
            UnlockModule();
        }
        return S_OK;
    }

private:
    CRITICAL_SECTION section_;
    bool ready_ = false;
    LONG refCount_ = 0;
};

}  // namespace

HRESULT CreateLumivexInstance(IUnknown* outer, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer) {
        if (!IsEqualIID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
        auto* wrapper = new (std::nothrow) AggregatedLumivex(outer);
        if (!wrapper) return E_OUTOFMEMORY;
        wrapper->AddRef();
        *object = static_cast<IUnknown*>(wrapper);
        return S_OK;
    }
    auto* control = new (std::nothrow) CLumivex();
    if (!control) return E_OUTOFMEMORY;
    // Held once while asked, so that a refused interface destroys it at once.
    control->AddRef();
    const HRESULT hr = control->QueryInterface(riid, object);
    control->Release();
    return hr;
}

HRESULT CreateLumivexClassObject(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    auto* factory = new (std::nothrow) LumivexClassFactory();
    if (!factory) return E_OUTOFMEMORY;
    if (!factory->ready()) {
        delete factory;
        return E_OUTOFMEMORY;
    }
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
}

}  // namespace lvx
