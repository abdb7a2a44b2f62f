// The dispatch of the DLL: its type information comes from the module file,
// and the type library embedded there describes exactly the members the
// dispatch serves, member by member.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <cstring>
#include <string>

#include "core/owners.h"
#include "lumivex_test_paths.h"
#include "lumivex_interface.h"
#include "server/members.h"
#include "wine/dispatch_support.h"

namespace {

using namespace testing_dispatch;

std::wstring DllPath() { return LUMIVEX_DLL_PATH; }

// The interface (function-table) view of ILumivex in the DLL's type library.
void LoadInterfaceInfo(lvx::ComPtr<ITypeInfo>& iface) {
    // The library and its type information are released when this helper returns, so the interface
    // handed out needs a reference of its own. An ASSERT in here leaves just this helper, which is
    // why the caller checks the pointer again.
    lvx::ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadTypeLib(DllPath().c_str(), library.out()), S_OK);
    lvx::ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID_ILumivex, info.out()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    // Copied out first, because the attribute block is gone once it is released on the next line.
    const TYPEKIND kind = attr->typekind;
    info->ReleaseTypeAttr(attr);
    if (kind == TKIND_INTERFACE) {
        // Both smart pointers will release this object, so the raw copy below needs a reference
        // added by hand.
        info->AddRef();
        *iface.out() = info.get();
        return;
    }
    HREFTYPE ref = 0;
    // A dual interface is listed as a dispatch interface. Index -1 asks for its other half, the
    // function-table view, whose functions carry table offsets and an HRESULT return.
    ASSERT_EQ(info->GetRefTypeOfImplType(-1, &ref), S_OK);
    ASSERT_EQ(info->GetRefTypeInfo(ref, iface.out()), S_OK);
}

// The variant type a late-bound caller passes for a type-library parameter.
VARTYPE DispatchType(ITypeInfo* info, const TYPEDESC& t) {
    // A parameter passed by value keeps its type. For a pointer, the type behind it decides: a
    // pointer to a safe array of VT_UI1 gives VT_BYREF | VT_ARRAY | VT_UI1, and a pointer to
    // VT_VARIANT gives VT_BYREF | VT_VARIANT.
    if (t.vt != VT_PTR) return t.vt;
    const TYPEDESC& to = *t.lptdesc;
    if (to.vt == VT_SAFEARRAY) return VT_BYREF | VT_ARRAY | to.lptdesc->vt;
    if (to.vt != VT_USERDEFINED) return VT_BYREF | to.vt;
    // A font: stdole's Font, or IFontDisp that stands for it.
    lvx::ComPtr<ITypeInfo> ref;
    // A reference handle has meaning just within the type information it came from, so `info` must
    // be the one that supplied `t`. VT_EMPTY marks a type that this function does not recognise.
    if (info->GetRefTypeInfo(to.hreftype, ref.out()) != S_OK) return VT_EMPTY;
    lvx::BstrOwner name;
    ref->GetDocumentation(MEMBERID_NIL, name.out(), nullptr, nullptr, nullptr);
    const std::wstring n = name.get() ? name.get() : L"";
    return n == L"Font" || n == L"IFontDisp" ? VT_DISPATCH : VT_EMPTY;
}

std::wstring Bare(const wchar_t* name, lvx::MemberKind kind) {
    // get_BackColor becomes BackColor, while a method keeps its whole name. A property name under
    // four characters would make substr throw.
    std::wstring s(name);
    return kind == lvx::MemberKind::Method ? s : s.substr(4);  // drops get_ or put_
}

TEST(DispatchTypeLibrary, DescribesTheMembersOfTheTable) {
    CoInitialize(nullptr);
    {
        // The inner block ends before CoUninitialize, so the type information is released while
        // COM is still running.
        lvx::ComPtr<ITypeInfo> iface;
        LoadInterfaceInfo(iface);
        ASSERT_TRUE(iface);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(iface->GetTypeAttr(&attr), S_OK);
        // The loop below uses one index for both the table and the library, so the two must agree
        // in number and in order.
        EXPECT_EQ(size_t(attr->cFuncs), lvx::MemberCount());
        iface->ReleaseTypeAttr(attr);

        for (size_t i = 0; i < lvx::MemberCount(); ++i) {
            const lvx::Member& m = lvx::Members()[i];
            SCOPED_TRACE(testing::PrintToString(std::wstring(m.name)));
            FUNCDESC* f = nullptr;
            ASSERT_EQ(iface->GetFuncDesc(UINT(i), &f), S_OK);
            EXPECT_EQ(f->memid, m.id);
            // Three slots of IUnknown and four of IDispatch come first. With 4-byte pointers
            // member 0 sits at 28 and member 5 at 48; inserting a member moves all the later ones.
            EXPECT_EQ(f->oVft, SHORT((7 + i) * sizeof(void*)));  // after IUnknown and IDispatch
            const INVOKEKIND kind = m.kind == lvx::MemberKind::Method        ? INVOKE_FUNC
                                    : m.kind == lvx::MemberKind::PropertyGet ? INVOKE_PROPERTYGET
                                                                             : INVOKE_PROPERTYPUT;
            EXPECT_EQ(f->invkind, kind);
            // The return value is taken by the HRESULT, so a getter delivers its value through a
            // single out parameter, and 1 is expected below in place of the table's count.
            EXPECT_EQ(f->elemdescFunc.tdesc.vt, VT_HRESULT);

            const bool get = m.kind == lvx::MemberKind::PropertyGet;
            ASSERT_EQ(f->cParams, get ? 1 : m.paramCount);
            if (get) {
                const ELEMDESC& e = f->lprgelemdescParam[0];
                EXPECT_EQ(e.tdesc.vt, VT_PTR);
                EXPECT_EQ(e.tdesc.lptdesc->vt, m.valueType);
                EXPECT_EQ(e.paramdesc.wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
            } else {
                for (unsigned p = 0; p < m.paramCount; ++p) {
                    const ELEMDESC& e = f->lprgelemdescParam[p];
                    EXPECT_EQ(DispatchType(iface.get(), e.tdesc), m.paramTypes[p])
                        << "parameter " << p;
                    // Just the in and out bits are compared; other flags the library may set on a
                    // parameter do not count here.
                    EXPECT_EQ(e.paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT),
                              m.paramFlags[p])
                        << "parameter " << p;
                }
            }

            // Names and help by DISPID; a property's two functions share them,
            // and the library answers with the first one declared.
            lvx::BstrOwner name, help;
            ASSERT_EQ(iface->GetDocumentation(m.id, name.out(), help.out(), nullptr, nullptr),
                      S_OK);
            EXPECT_EQ(std::wstring(name.get()), Bare(m.name, m.kind));
            // A missing help text counts as an empty one on both sides.
            EXPECT_EQ(std::wstring(help.get() ? help.get() : L""), m.help ? m.help : L"");
            // get_UseMask and put_BackColor come first of their pairs.
            if (m.kind == lvx::MemberKind::Method || i == 0 || i == 5) {
                // One place for the member's own name, the rest for its parameters.
                BSTR names[1 + lvx::MaxMemberParams] = {};
                UINT count = 0;
                ASSERT_EQ(iface->GetNames(m.id, names, 1 + lvx::MaxMemberParams, &count), S_OK);
                std::wstring expected[1 + lvx::MaxMemberParams] = {Bare(m.name, m.kind)};
                UINT expectedCount = 1;
                if (get) {
                    expected[expectedCount++] = m.valueName;
                } else {
                    // A null name ends the list early, since the value parameter of a put function
                    // has no name for GetNames to return.
                    for (unsigned p = 0; p < m.paramCount && m.paramNames[p]; ++p)
                        expected[expectedCount++] = m.paramNames[p];
                }
                EXPECT_EQ(count, expectedCount);
                for (UINT k = 0; k < count; ++k) {
                    // The guard keeps a surplus name from reading past the expected ones, while
                    // the string is freed either way.
                    if (k < expectedCount) EXPECT_EQ(std::wstring(names[k]), expected[k]);
                    SysFreeString(names[k]);
                }
            }
            // `f` and the parameter descriptions reached through it belong to this block, so it is
            // released last.
            iface->ReleaseFuncDesc(f);
        }
    }
    CoUninitialize();
}

using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// The control of the DLL, created through its class object without registration.
class DllDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        module_ = LoadLibraryW(DllPath().c_str());
        ASSERT_NE(module_, nullptr);
        auto entry = reinterpret_cast<GetClassObjectFn>(
            reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
        ASSERT_NE(entry, nullptr);
        lvx::ComPtr<IClassFactory> factory;
        ASSERT_EQ(entry(CLSID_Lumivex, IID_IClassFactory, factory.outVoid()), S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, control.outVoid()), S_OK);
    }
    void TearDown() override {
        // The control's code lies in the module, so its last reference must go before FreeLibrary.
        // GoogleTest calls TearDown even after a fatal failure in SetUp, hence the test for a null
        // module.
        control.reset();
        if (module_) FreeLibrary(module_);
        CoUninitialize();
    }
    HRESULT CallByName(const wchar_t* name, Args& args, WORD flags = DISPATCH_METHOD,
                       VARIANT* result = nullptr) {
        DISPID id = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        // The lookup by name comes first, as a late-bound caller does it, and its failure is
        // returned unchanged, so a test sees the same HRESULT for an unknown name.
        const HRESULT hr = control->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        if (FAILED(hr)) return hr;
        return control->Invoke(id, IID_NULL, 0, flags, args.get(), result, nullptr, nullptr);
    }

    lvx::ComPtr<IDispatch> control;

private:
    HMODULE module_ = nullptr;
};

TEST_F(DllDispatchTest, TypeInformationFromTheModuleFile) {
    UINT count = 0;
    EXPECT_EQ(control->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    lvx::ComPtr<ITypeInfo> info;
    ASSERT_EQ(control->GetTypeInfo(0, 0, info.out()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IID_ILumivex);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attr);
    // Loaded afresh each time: a second call gives type information again.
    lvx::ComPtr<ITypeInfo> again;
    EXPECT_EQ(control->GetTypeInfo(0, 0x409, again.out()), S_OK);
    // The count is 1, so index 1 is the first one out of range, and the pointer must be null
    // afterwards.
    EXPECT_EQ(control->GetTypeInfo(1, 0, again.out()), DISP_E_BADINDEX);
    EXPECT_EQ(again.get(), nullptr);
}

TEST_F(DllDispatchTest, CallsThroughTheComObject) {
    // 4 bytes by 2 columns by 2 rows make the 16 bytes filled below. The first dimension varies
    // fastest, so bytes 0 to 3 are one pixel.
    SAFEARRAYBOUND b[3] = {{4, 0}, {2, 0}, {2, 0}};
    lvx::SafeArrayOwner frame(SafeArrayCreate(VT_UI1, 3, b));
    std::memset(frame.get()->pvData, 100, 16);
    SAFEARRAY* variable = frame.get();
    Args in{ArrayRef(&variable)};
    EXPECT_EQ(CallByName(L"setsafearray", in), S_OK);
    Args brighter{Str(L"1"), I4(5)};
    EXPECT_EQ(CallByName(L"AdjustBrightness", brighter), S_OK);
    VARIANT out;
    VariantInit(&out);
    Args take{Ref(&out)};
    EXPECT_EQ(CallByName(L"GetSafeArray", take), S_OK);
    // Fatal on a mismatch, because the lines below follow the array pointer.
    ASSERT_EQ(out.vt, VT_ARRAY | VT_UI1);
    // 100 + 5 = 105 in a colour byte; byte 3, the alpha, keeps its 100.
    EXPECT_EQ(static_cast<uint8_t*>(out.parray->pvData)[0], 105);
    EXPECT_EQ(static_cast<uint8_t*>(out.parray->pvData)[3], 100);
    VariantClear(&out);

    Args put{I4(0x123456)};
    // The put uses the bare property name and the get below the prefixed one, so both spellings
    // must resolve.
    EXPECT_EQ(CallByName(L"BackColor", put.asPut(), DISPATCH_PROPERTYPUT), S_OK);
    Args none{};
    VARIANT color;
    EXPECT_EQ(CallByName(L"get_BackColor", none, DISPATCH_PROPERTYGET, &color), S_OK);
    EXPECT_EQ(color.vt, VT_I4);
    EXPECT_EQ(color.lVal, 0x123456);
}

}  // namespace
