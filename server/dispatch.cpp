// IDispatch of ILumivex: names and DISPIDs from the member table, arguments
// converted in place to their parameters' types, then a direct call of the
// CLumivex method. Nothing is kept between calls.
#include "server/dispatch.h"

#include "core/Lumivex.h"
#include "server/members.h"
#include "server/module.h"

namespace lvx {
namespace {

constexpr VARTYPE kByteArrayRef = VT_BYREF | VT_ARRAY | VT_UI1;

// Referred types that the by-reference byte parameters pass on as pointers.
bool IsNumeric(VARTYPE vt) {
    switch (vt) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
    case VT_R4: case VT_R8: case VT_DATE: case VT_BOOL: case VT_ERROR: case VT_HRESULT:
        return true;
    default:
        return false;
    }
}

// A byte-array parameter given a by-reference VARIANT (a script variable):
// the member works in an array variable inside that VARIANT. Returns false
// when the VARIANT cannot hold the member's array.
bool BindArrayInVariant(USHORT flags, VARIANT* inner, VARIANT* value) {
    if (flags == PARAMFLAG_FOUT) {
        // The member writes a new array: the variable's old value goes first.
        VariantClear(inner);
        inner->vt = VT_ARRAY | VT_UI1;
        inner->parray = nullptr;
    } else if (inner->vt != (VT_ARRAY | VT_UI1)) {
        return false;
    }
    value->vt = kByteArrayRef;
    value->pparray = &inner->parray;
    return true;
}

// Converts argument `arg` for a parameter of type `type` and leaves the value
// the member receives in *value (bit copy, owned by the argument). `bound`
// receives the VARIANT an array parameter was bound into, if any.
bool ConvertArgument(VARTYPE type, USHORT flags, VARIANT* arg, VARIANT* value, VARIANT** bound) {
    if (arg->vt == type) {
        *value = *arg;
        return true;
    }
    // A by-reference VARIANT (a script variable) stands for the VARIANT it
    // refers to, one level deep.
    VARIANT* source = arg;
    if (arg->vt == (VT_BYREF | VT_VARIANT)) {
        source = arg->pvarVal;
        if (source == nullptr) return false;
        if (source->vt == type) {  // what a conversion to its own type would give
            *value = *source;
            return true;
        }
    }
    // Passing by reference must match, except for the arrays.
    const bool isArray = type == kByteArrayRef;
    const bool sourceByRef = (source->vt & VT_BYREF) != 0;
    if (isArray) {
        if (source != arg && BindArrayInVariant(flags, source, value)) {
            *bound = source;
            return true;
        }
    } else if (sourceByRef != ((type & VT_BYREF) != 0)) {
        return false;
    }
    // The array-descriptor address of the pointer members.
    if (type == (VT_BYREF | VT_UI1)) {
        if ((source->vt & VT_ARRAY) || !IsNumeric(source->vt & VT_TYPEMASK)) return false;
        value->vt = type;
        value->byref = source->byref;
        return true;
    }
    // By value into a temporary, which then replaces the argument.
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, source, 0, type);
    if (FAILED(hr)) {
        // An array of VARIANTs reaches an array-taking member, which refuses it.
        if (isArray && flags == PARAMFLAG_FIN && hr == DISP_E_TYPEMISMATCH &&
            source->vt == (VT_BYREF | VT_ARRAY | VT_VARIANT)) {
            value->vt = kByteArrayRef;
            value->pparray = source->pparray;
            return true;
        }
        return false;
    }
    VariantClear(source);
    *source = converted;
    *value = *source;
    return true;
}

}  // namespace

HRESULT DispatchGetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    ComPtr<ITypeInfo> info;
    *count = SUCCEEDED(DispatchGetTypeInfo(0, 0, info.out())) ? 1 : 0;
    return S_OK;
}

HRESULT DispatchGetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (index != 0) return DISP_E_BADINDEX;
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(ThisModule(), path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TYPE_E_CANTLOADLIBRARY;
    ComPtr<ITypeLib> library;
    HRESULT hr = LoadTypeLib(path, library.out());
    if (FAILED(hr)) return hr;
    hr = library->GetTypeInfoOfGuid(IID_ILumivex, info);
    if (FAILED(hr)) *info = nullptr;
    return hr;
}

HRESULT DispatchGetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (count == 0) return S_OK;
    if (names == nullptr || ids == nullptr) return E_POINTER;
    for (UINT i = 0; i < count; ++i) {
        const Member* member = FindMemberByName(names[i]);
        if (member == nullptr) return DISP_E_UNKNOWNNAME;
        ids[i] = member->id;
    }
    return S_OK;
}

HRESULT DispatchInvoke(CLumivex* control, DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                       VARIANT* result, EXCEPINFO*, UINT* argError) {
    if (params == nullptr) return DISP_E_BADVARTYPE;
    if (params->cArgs > MaxMemberParams) return DISP_E_BADPARAMCOUNT;
    if (result) VariantInit(result);
    if (params->cNamedArgs != 0 &&
        !(params->cNamedArgs == 1 && params->rgdispidNamedArgs != nullptr &&
          params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
        return DISP_E_NONAMEDARGS;
    const Member* member = FindMemberById(id, flags);
    if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
    const UINT n = params->cArgs;
    if (n != member->paramCount) return DISP_E_BADPARAMCOUNT;
    if (n != 0 && params->rgvarg == nullptr) return DISP_E_BADVARTYPE;

    VARIANT values[MaxMemberParams];
    VARIANT* bound[MaxMemberParams] = {};
    for (UINT p = 0; p < n; ++p) {
        const UINT index = n - 1 - p;  // the first parameter comes last
        if (!ConvertArgument(member->paramTypes[p], member->paramFlags[p], &params->rgvarg[index],
                             &values[p], &bound[p])) {
            if (argError) *argError = index;
            return DISP_E_TYPEMISMATCH;
        }
    }
    const HRESULT hr = member->invoke(control, values, result);
    // A variable that was given no array holds nothing rather than a NULL array.
    for (UINT p = 0; p < n; ++p)
        if (bound[p] && bound[p]->parray == nullptr) bound[p]->vt = VT_EMPTY;
    return hr;
}

}  // namespace lvx
