// The module's registry entries: the AppID script (resource REGISTRY 101),
// the class script of the control and the type library's registration.
#pragma once

#include <windows.h>

namespace lvx {

// Writes (true) or removes (false) the AppID entries.
HRESULT UpdateAppIdRegistry(bool registering);
// Writes (true) or removes (false) the control's class entries.
HRESULT UpdateLumivexRegistry(bool registering);
// Registers or unregisters the type library embedded in the module.
HRESULT RegisterModuleTypeLib();
HRESULT UnregisterModuleTypeLib();

}  // namespace lvx
