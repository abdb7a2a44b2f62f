// Placeholders for the late-bound dispatch until it is written.
#include "server/dispatch.h"

namespace lvx {

HRESULT DispatchGetTypeInfoCount(UINT*) { return E_NOTIMPL; }
HRESULT DispatchGetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT DispatchGetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT DispatchInvoke(CLumivex*, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                       UINT*) {
    return E_NOTIMPL;
}

}  // namespace lvx
