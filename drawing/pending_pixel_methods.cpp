// Members not written yet: each answers S_FALSE and changes nothing.
#include "core/Lumivex.h"

HRESULT STDMETHODCALLTYPE CLumivex::DrawBorder(double, long, long, long) { return S_FALSE; }
