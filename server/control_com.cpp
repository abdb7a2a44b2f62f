// The control's COM identity: QueryInterface, reference counting (delegated
// to the outer object when aggregated), IProvideClassInfo and the IDispatch
// members, which hand their calls to the late-bound dispatch.
#include "core/Lumivex.h"
#include "server/dispatch.h"
#include "server/module.h"

HRESULT CLumivex::InternalQueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_ILumivex) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID_IUnknown)) {
        *object = static_cast<ILumivex*>(this);
    } else if (IsEqualIID(riid, IID_IProvideClassInfo)) {
        *object = static_cast<IProvideClassInfo*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLumivex::QueryInterface(REFIID riid, void** object) {
    if (OuterUnknown) return OuterUnknown->QueryInterface(riid, object);
    return InternalQueryInterface(riid, object);
}

ULONG STDMETHODCALLTYPE CLumivex::AddRef() {
    if (OuterUnknown) return OuterUnknown->AddRef();
    return ++RefCount;
}

ULONG STDMETHODCALLTYPE CLumivex::Release() {
    if (OuterUnknown) return OuterUnknown->Release();
    const ULONG count = --RefCount;
    if (count == 0) delete this;
    return count;
}

HRESULT STDMETHODCALLTYPE CLumivex::GetClassInfo(ITypeInfo** info) {
    return lvx::ClassTypeInfo(info);
}

HRESULT STDMETHODCALLTYPE CLumivex::GetTypeInfoCount(UINT* count) {
    return lvx::DispatchGetTypeInfoCount(count);
}

HRESULT STDMETHODCALLTYPE CLumivex::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) {
    return lvx::DispatchGetTypeInfo(index, lcid, info);
}

HRESULT STDMETHODCALLTYPE CLumivex::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count,
                                                  LCID lcid, DISPID* ids) {
    return lvx::DispatchGetIDsOfNames(riid, names, count, lcid, ids);
}

HRESULT STDMETHODCALLTYPE CLumivex::Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags,
                                           DISPPARAMS* params, VARIANT* result,
                                           EXCEPINFO* exception, UINT* argError) {
    return lvx::DispatchInvoke(this, member, riid, lcid, flags, params, result, exception,
                               argError);
}
