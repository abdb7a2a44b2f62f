// The class object of the control and the creation of controls.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace lvx {

// A control asked for `riid`; with an outer object (which must ask for
// IUnknown) an aggregated one, answered by its wrapper's own IUnknown.
HRESULT CreateLumivexInstance(IUnknown* outer, REFIID riid, void** object);

// A new class object of the control, asked for `riid`.
HRESULT CreateLumivexClassObject(REFIID riid, void** object);

}  // namespace lvx
