// Late-bound calls for tests: argument lists in parameter order, laid out
// the way IDispatch::Invoke receives them (last parameter first).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <initializer_list>
#include <vector>

namespace testing_dispatch {

inline VARIANT I4(long x) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = x;
    return v;
}
inline VARIANT R8(double x) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = x;
    return v;
}
inline VARIANT Bool(bool x) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
inline VARIANT Str(const wchar_t* s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(s);
    return v;
}
// A script variable passed to a call: a by-reference VARIANT.
inline VARIANT Ref(VARIANT* variable) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = variable;
    return v;
}
inline VARIANT ArrayRef(SAFEARRAY** variable) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_ARRAY | VT_UI1;
    v.pparray = variable;
    return v;
}
inline VARIANT Dispatch(IDispatch* object) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    object->AddRef();
    return v;
}

// The arguments of one call. arg(p) is parameter p as the call left it.
class Args {
public:
    Args(std::initializer_list<VARIANT> inParameterOrder)
        : v_(inParameterOrder.begin(), inParameterOrder.end()) {
        for (size_t i = 0, j = v_.size(); i < j / 2; ++i) std::swap(v_[i], v_[j - 1 - i]);
        params_.rgvarg = v_.empty() ? nullptr : v_.data();
        params_.cArgs = static_cast<UINT>(v_.size());
    }
    ~Args() {
        for (VARIANT& v : v_) VariantClear(&v);
    }
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;

    // Marks the one argument as the value of a property put.
    Args& asPut() {
        params_.rgdispidNamedArgs = &putId_;
        params_.cNamedArgs = 1;
        return *this;
    }
    Args& named(DISPID* ids, UINT count) {
        params_.rgdispidNamedArgs = ids;
        params_.cNamedArgs = count;
        return *this;
    }
    VARIANT& arg(size_t p) { return v_[v_.size() - 1 - p]; }
    DISPPARAMS* get() { return &params_; }

private:
    std::vector<VARIANT> v_;
    DISPID putId_ = DISPID_PROPERTYPUT;
    DISPPARAMS params_{nullptr, nullptr, 0, 0};
};

}  // namespace testing_dispatch
