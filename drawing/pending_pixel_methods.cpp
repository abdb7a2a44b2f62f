// Members not written yet: each answers S_FALSE and changes nothing.
#include "core/Lumivex.h"

HRESULT STDMETHODCALLTYPE CLumivex::DrawRectangle(double, long, long, long, long, long, long, VARIANT_BOOL) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::DrawImage(double, long, long, SAFEARRAY**, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::DrawImagePtr(double, long, long, unsigned char*, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::DrawBorder(double, long, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::DrawMovObject(double, long, long, long, long) { return S_FALSE; }
