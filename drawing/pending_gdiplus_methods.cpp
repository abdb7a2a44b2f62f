// Members not written yet: each answers S_FALSE and changes nothing.
#include "core/Lumivex.h"

// Accepts these drawing calls and ignores their unnamed arguments. S_FALSE is a success code, so
// SUCCEEDED holds and only a comparison with S_OK tells a caller that nothing was drawn.
HRESULT STDMETHODCALLTYPE CLumivex::DrawLine(double, long, long, long, long, long, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::DrawEllipse(double, long, long, long, long, long, long, VARIANT_BOOL) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::DrawInvRectangle(double, long, long, long, long, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::DrawInvEllipse(double, long, long, long, long, long, long) { return S_FALSE; }
// The string and font are never read, kept or released, so both remain the caller's and null gives
// the same answer.
HRESULT STDMETHODCALLTYPE CLumivex::DrawTextA(double, long, long, BSTR, IFontDisp*, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::DrawText2(double, long, long, long, long, BSTR, IFontDisp*, long, long) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE CLumivex::DrawCredits(double, BSTR, IFontDisp*, long, long, long) { return S_FALSE; }
