// The late-bound surface of the control: what its IDispatch members answer.
// CLumivex's GetTypeInfoCount, GetTypeInfo, GetIDsOfNames and Invoke forward
// here with their own arguments.
#pragma once

#include <windows.h>
#include <oaidl.h>

class CLumivex;

namespace lvx {

HRESULT DispatchGetTypeInfoCount(UINT* count);
HRESULT DispatchGetTypeInfo(UINT index, LCID lcid, ITypeInfo** info);
HRESULT DispatchGetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids);
HRESULT DispatchInvoke(CLumivex* control, DISPID member, REFIID riid, LCID lcid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argError);

}  // namespace lvx
