// Members not written yet: each answers S_FALSE and changes nothing.
#include "core/Lumivex.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformTwirl(double, double, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::TransformSphere(double, long, long, long, long, double) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::TransformCylinder(double, long, long, double, long) { return S_FALSE; }
