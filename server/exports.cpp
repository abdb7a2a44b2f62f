// The DLL's entry points (exported by server/Lumivex.def).
#include <windows.h>
#include <objbase.h>

#include "server/module.h"
#include "server/server.h"

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH && lvx::ModuleStartupFailed()) return FALSE;
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) {
    return lvx::GetClassObject(clsid, riid, object);
}

STDAPI DllCanUnloadNow() { return lvx::CanUnloadNow(); }

STDAPI DllRegisterServer() { return lvx::RegisterServer(); }

STDAPI DllUnregisterServer() { return lvx::UnregisterServer(); }

}  // extern "C"
