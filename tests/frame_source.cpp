// A small in-process COM server for the script tests, ProgID
// "LumivexTests.FrameSource": it gives scripts frame arrays (which no script
// can build) and reads frames back.
//   Make(width, height)        a new frame array of distinct bytes
//   Digest(frame)              FNV-1a of a frame array's bytes, -1 for no frame array
//   ByteAt(frame, index)       one byte of a frame array, -1 outside it
//   Load(control, w, h)        hands a new frame to a control through its
//                              IDispatch; answers the call's HRESULT
//   DigestOf(control)          Digest of the control's frame (GetSafeArray
//                              through its IDispatch), -1 for none
//   Bits()                     64 or 32: the architecture of the script host
#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <cwchar>
#include <new>

namespace {

// {6F1C2A4E-93B7-4D0A-9E61-2C8D5B7A4F10}
const CLSID kClsid = {0x6f1c2a4e, 0x93b7, 0x4d0a, {0x9e, 0x61, 0x2c, 0x8d, 0x5b, 0x7a, 0x4f, 0x10}};
const wchar_t kClsidText[] = L"{6F1C2A4E-93B7-4D0A-9E61-2C8D5B7A4F10}";
const wchar_t kProgId[] = L"LumivexTests.FrameSource";

HMODULE g_module;
LONG g_objects;

SAFEARRAY* NewFrame(long width, long height) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096) return nullptr;
    SAFEARRAYBOUND b[3] = {{4, 0}, {ULONG(width), 0}, {ULONG(height), 0}};
    SAFEARRAY* a = SafeArrayCreate(VT_UI1, 3, b);
    if (a) {
        auto* p = static_cast<uint8_t*>(a->pvData);
        for (long i = 0; i < 4 * width * height; ++i) p[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    return a;
}

// The byte array a script value holds, looking through one reference.
SAFEARRAY* ByteArrayOf(const VARIANT* v) {
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    if (v->vt == (VT_ARRAY | VT_UI1)) return v->parray;
    if (v->vt == (VT_BYREF | VT_ARRAY | VT_UI1) && v->pparray) return *v->pparray;
    return nullptr;
}

ULONG ByteCount(SAFEARRAY* a) {
    ULONG n = a->cDims ? 1 : 0;
    for (USHORT d = 0; d < a->cDims; ++d) n *= a->rgsabound[d].cElements;
    return n;
}

long Digest(SAFEARRAY* a) {
    if (!a || a->cbElements != 1) return -1;
    uint32_t h = 2166136261u;
    const auto* p = static_cast<const uint8_t*>(a->pvData);
    for (ULONG i = 0, n = ByteCount(a); i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return static_cast<long>(h & 0x7FFFFFFF);
}

IDispatch* DispatchOf(const VARIANT* v) {
    if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    return v->vt == VT_DISPATCH ? v->pdispVal : nullptr;
}

long LongOf(const VARIANT* v) {
    VARIANT c;
    VariantInit(&c);
    const VARIANT* src = v->vt == (VT_BYREF | VT_VARIANT) ? v->pvarVal : v;
    long x = 0;
    if (src && SUCCEEDED(VariantChangeType(&c, const_cast<VARIANT*>(src), 0, VT_I4))) x = c.lVal;
    VariantClear(&c);
    return x;
}

// Calls the control's member `name` with one by-reference byte-array argument.
HRESULT CallWithArray(IDispatch* control, const wchar_t* name, SAFEARRAY** variable) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = control->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BYREF | VT_ARRAY | VT_UI1;
    arg.pparray = variable;
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    return control->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

const wchar_t* const kNames[] = {L"Make", L"Digest", L"ByteAt", L"Load", L"DigestOf", L"Bits"};
const UINT kArgCounts[] = {2, 1, 2, 3, 1, 0};
constexpr DISPID kLastId = 6;

class FrameSource : public IDispatch {
public:
    FrameSource() { InterlockedIncrement(&g_objects); }
    virtual ~FrameSource() { InterlockedDecrement(&g_objects); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (!n) return E_POINTER;
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (UINT k = 0; k < UINT(kLastId); ++k)
                if (i == 0 && _wcsicmp(names[i], kNames[k]) == 0) ids[i] = DISPID(k + 1);
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id < 1 || id > kLastId) return DISP_E_MEMBERNOTFOUND;
        if (!params || params->cArgs != kArgCounts[id - 1]) return DISP_E_BADPARAMCOUNT;
        const VARIANT* a = params->rgvarg;  // last argument first
        const UINT n = params->cArgs;
        VARIANT out;
        VariantInit(&out);
        out.vt = VT_I4;
        switch (id) {
        case 1: {
            SAFEARRAY* frame = NewFrame(LongOf(&a[1]), LongOf(&a[0]));
            if (!frame) return E_INVALIDARG;
            out.vt = VT_ARRAY | VT_UI1;
            out.parray = frame;
            break;
        }
        case 2:
            out.lVal = Digest(ByteArrayOf(&a[0]));
            break;
        case 3: {
            SAFEARRAY* frame = ByteArrayOf(&a[1]);
            const long i = LongOf(&a[0]);
            out.lVal = (frame && i >= 0 && ULONG(i) < ByteCount(frame))
                           ? static_cast<const uint8_t*>(frame->pvData)[i]
                           : -1;
            break;
        }
        case 4: {
            IDispatch* control = DispatchOf(&a[n - 1]);
            SAFEARRAY* frame = NewFrame(LongOf(&a[1]), LongOf(&a[0]));
            out.lVal = control && frame ? CallWithArray(control, L"SetSafeArray", &frame)
                                        : E_INVALIDARG;
            if (frame) SafeArrayDestroy(frame);
            break;
        }
        case 5: {
            IDispatch* control = DispatchOf(&a[0]);
            SAFEARRAY* frame = nullptr;
            out.lVal = -1;
            if (control && CallWithArray(control, L"GetSafeArray", &frame) == S_OK)
                out.lVal = Digest(frame);
            if (frame) SafeArrayDestroy(frame);
            break;
        }
        case 6:
            out.lVal = long(8 * sizeof(void*));
            break;
        }
        if (result) {
            *result = out;
        } else {
            VariantClear(&out);
        }
        return S_OK;
    }

private:
    LONG refs_ = 1;
};

class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* object = new (std::nothrow) FrameSource();
        if (!object) return E_OUTOFMEMORY;
        const HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

bool SetKey(const wchar_t* path, const wchar_t* name, const wchar_t* value) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr))
        return false;
    const LONG r = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                  DWORD((wcslen(value) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) g_module = module;
    return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != kClsid) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

HRESULT WINAPI DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }

HRESULT WINAPI DllRegisterServer() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return E_FAIL;
    wchar_t clsidKey[80], serverKey[100], progIdKey[80];
    swprintf(clsidKey, 80, L"CLSID\\%ls", kClsidText);
    swprintf(serverKey, 100, L"%ls\\InprocServer32", clsidKey);
    swprintf(progIdKey, 80, L"%ls\\CLSID", kProgId);
    const bool ok = SetKey(clsidKey, nullptr, kProgId) && SetKey(serverKey, nullptr, path) &&
                    SetKey(serverKey, L"ThreadingModel", L"Both") &&
                    SetKey(progIdKey, nullptr, kClsidText);
    return ok ? S_OK : E_FAIL;
}

HRESULT WINAPI DllUnregisterServer() {
    wchar_t clsidKey[80];
    swprintf(clsidKey, 80, L"CLSID\\%ls", kClsidText);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, clsidKey);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
    return S_OK;
}

}  // extern "C"
