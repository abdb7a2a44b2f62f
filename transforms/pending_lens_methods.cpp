// Members not written yet: each answers S_FALSE and changes nothing.
#include "core/Lumivex.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformResize(SAFEARRAY**, long, long) { return S_FALSE; }
