// Members not written yet: each answers S_FALSE and changes nothing.
#include "core/Lumivex.h"

HRESULT STDMETHODCALLTYPE CLumivex::TransformFlip(double, VARIANT_BOOL) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::TransformPerspective(double, VARIANT_BOOL, double) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::TransformSkew(double, VARIANT_BOOL, double) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::TransformRotate(double, double) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::TransformZoom(double, long) { return S_FALSE; }
