#include "server/server.h"

#include <atomic>

#include "lumivex_interface.h"
#include "server/class_factory.h"
#include "server/module.h"
#include "server/registration.h"

namespace lvx {
namespace {

struct ClassEntry {
    const CLSID* clsid;
    HRESULT (*updateRegistry)(bool registering);
    HRESULT (*createClassObject)(REFIID riid, void** object);
    std::atomic<IUnknown*> classObject;  // made on the first request, kept until unload
};

struct ClassTable {
    ClassEntry entries[1] = {
        {&CLSID_Lumivex, UpdateLumivexRegistry, CreateLumivexClassObject, nullptr},
    };
    ~ClassTable() {
        for (ClassEntry& e : entries) {
            if (IUnknown* object = e.classObject.load()) object->Release();
        }
    }
};

ClassTable g_classes;

}  // namespace

HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    for (ClassEntry& e : g_classes.entries) {
        if (!IsEqualCLSID(*e.clsid, clsid)) continue;
        IUnknown* classObject = e.classObject.load(std::memory_order_acquire);
        if (!classObject) {
            ModuleCriticalSectionLock lock;
            classObject = e.classObject.load(std::memory_order_relaxed);
            if (!classObject) {
                const HRESULT hr =
                    e.createClassObject(IID_IUnknown, reinterpret_cast<void**>(&classObject));
                if (FAILED(hr)) return hr;
                e.classObject.store(classObject, std::memory_order_release);
            }
        }
        const HRESULT hr = classObject->QueryInterface(riid, object);
        if (SUCCEEDED(hr) && *object == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CanUnloadNow() { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

HRESULT RegisterServer() {
    HRESULT hr = UpdateAppIdRegistry(true);
    for (ClassEntry& e : g_classes.entries) {
        if (SUCCEEDED(hr)) hr = e.updateRegistry(true);
    }
    if (SUCCEEDED(hr)) hr = RegisterModuleTypeLib();
    return hr;
}

HRESULT UnregisterServer() {
    HRESULT hr = S_OK;
    for (ClassEntry& e : g_classes.entries) {
        if (SUCCEEDED(hr)) hr = e.updateRegistry(false);
    }
    if (SUCCEEDED(hr)) hr = UnregisterModuleTypeLib();
    if (SUCCEEDED(hr)) hr = UpdateAppIdRegistry(false);
    return hr;
}

}  // namespace lvx
