// What the module's exports answer: the class table behind DllGetClassObject,
// the unload test and the registration of every class.
#pragma once

#include <windows.h>

namespace lvx {

HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** object);
HRESULT CanUnloadNow();
HRESULT RegisterServer();
HRESULT UnregisterServer();

}  // namespace lvx
