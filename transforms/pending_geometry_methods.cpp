// Members not written yet: each answers S_FALSE and changes nothing.
#include "core/Lumivex.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformShift(double, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::TransformResample(double, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::TransformMirror(double, double, long) { return S_FALSE; }
