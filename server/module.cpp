#include "server/module.h"

#include "lumivex_interface.h"

namespace lvx {
namespace {

// Module-wide state, set up by the module's start-up before DllMain runs.
struct ModuleState {
    CRITICAL_SECTION section;
    bool startupFailed = false;
    ITypeInfo* classInfo = nullptr;  // under `section`

    ModuleState() { startupFailed = !InitializeCriticalSectionAndSpinCount(&section, 0); }
    ~ModuleState() {
        if (classInfo) classInfo->Release();
        if (!startupFailed) DeleteCriticalSection(&section);
    }
};

LONG g_lockCount = 0;
ModuleState g_module;

}  // namespace

HMODULE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

void LockModule() { InterlockedIncrement(&g_lockCount); }
void UnlockModule() { InterlockedDecrement(&g_lockCount); }
LONG ModuleLockCount() { return InterlockedCompareExchange(&g_lockCount, 0, 0); }

bool ModuleStartupFailed() { return g_module.startupFailed; }

ModuleCriticalSectionLock::ModuleCriticalSectionLock() { EnterCriticalSection(&g_module.section); }
ModuleCriticalSectionLock::~ModuleCriticalSectionLock() { LeaveCriticalSection(&g_module.section); }

namespace {

// Wine finds a library registered under locale 0x409 only when asked for that
// locale, while Windows also answers locale 0 with it: ask for the neutral
// locale first, then for the library's own.
HRESULT LoadRegisteredLibrary(ITypeLib** library) {
    HRESULT hr = LoadRegTypeLib(LIBID_ZorvelLumivex, 1, 0, LOCALE_NEUTRAL, library);
    if (hr == TYPE_E_LIBNOTREGISTERED)
        hr = LoadRegTypeLib(LIBID_ZorvelLumivex, 1, 0, kTypeLibLocale, library);
    return hr;
}

HRESULT LoadClassTypeInfo(ITypeInfo** info) {
    ITypeLib* library = nullptr;
    HRESULT hr = LoadRegisteredLibrary(&library);
    if (FAILED(hr)) return hr;
    ITypeInfo* coclass = nullptr;
    hr = library->GetTypeInfoOfGuid(CLSID_Lumivex, &coclass);
    library->Release();
    if (FAILED(hr)) return hr;
    ITypeInfo2* extended = nullptr;
    if (SUCCEEDED(coclass->QueryInterface(IID_ITypeInfo2, reinterpret_cast<void**>(&extended)))) {
        coclass->Release();
        coclass = extended;
    }
    *info = coclass;
    return S_OK;
}

}  // namespace

HRESULT ClassTypeInfo(ITypeInfo** info) {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    ModuleCriticalSectionLock lock;
    if (!g_module.classInfo) {
        // A failed load is not kept: a later call after registration succeeds.
        const HRESULT hr = LoadClassTypeInfo(&g_module.classInfo);
        if (FAILED(hr)) return hr;
    }
    g_module.classInfo->AddRef();
    *info = g_module.classInfo;
    return S_OK;
}

}  // namespace lvx
