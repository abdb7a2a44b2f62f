// The type library embedded in the DLL, read back with LoadTypeLib: the
// library, the coclass, and ILumivex member by member in function-table order.
#include <string>

#include "core/owners.h"
#include "wine/test_com_support.h"

namespace {

using com_testing::ApartmentTest;
using lvx::ComPtr;

// Gives each test its own freshly loaded copy of the DLL's type library, inside the apartment the
// base fixture opens.
class TypeLibTest : public ApartmentTest {
protected:
    void SetUp() override {
        ApartmentTest::SetUp();
        // The path names the DLL itself, so the library comes from its resources. REGKIND_NONE
        // loads it without registering anything, so these tests neither need nor change the
        // registry entries that the registration test works on.
        ASSERT_EQ(LoadTypeLibEx(LUMIVEX_DLL_PATH, REGKIND_NONE, library.out()), S_OK);
    }
    ComPtr<ITypeLib> library;
};

// Takes over the string: the text is copied, the BSTR is freed, and the caller must not use or
// free it afterwards. A null BSTR gives an empty text, so a missing name or help string can be
// compared like any other.
std::wstring Text(BSTR s) {
    std::wstring text = s ? s : L"";
    SysFreeString(s);
    return text;
}

// With the default MEMBERID_NIL this is the name of the type itself, otherwise that of one member.
// The call's result is not checked; on failure the pointer stays null and the text comes back
// empty.
std::wstring Name(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
    BSTR name = nullptr;
    info->GetDocumentation(id, &name, nullptr, nullptr, nullptr);
    return Text(name);
}

// Works like Name for the documentation string. A member without help yields an empty text, which
// is why the table can state L"" for DrawInvRectangle.
std::wstring HelpString(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
    BSTR help = nullptr;
    info->GetDocumentation(id, nullptr, &help, nullptr, nullptr);
    return Text(help);
}

// A parameter type as the member table writes it; aliases are followed.
std::wstring TypeText(ITypeInfo* info, const TYPEDESC& t) {
    // Pointers and arrays are unwrapped by recursion, from the outside in. A pointer to a byte
    // array goes VT_PTR, VT_SAFEARRAY, VT_UI1 and comes back as "SAFEARRAY(unsigned char)*".
    switch (t.vt) {
        case VT_R8: return L"double";
        case VT_I4: return L"long";
        case VT_BOOL: return L"VARIANT_BOOL";
        case VT_UI1: return L"unsigned char";
        case VT_BSTR: return L"BSTR";
        case VT_PTR: return TypeText(info, *t.lptdesc) + L"*";
        case VT_SAFEARRAY: return L"SAFEARRAY(" + TypeText(info, *t.lptdesc) + L")";
        // A user-defined type is only a handle here, and the handle has a meaning only for the
        // type info whose description contained it. Callers must therefore pass the info that the
        // TYPEDESC came from.
        case VT_USERDEFINED: {
            ComPtr<ITypeInfo> ref;
            if (info->GetRefTypeInfo(t.hreftype, ref.out()) != S_OK) return L"?";
            TYPEATTR* attr = nullptr;
            ref->GetTypeAttr(&attr);
            // An alias is followed with the referenced info as the new context, because handles
            // inside tdescAlias belong to that one. Other kinds end the recursion with their own
            // name, as in "Font*". The text has to be finished before the attributes it reads are
            // released.
            std::wstring text = attr->typekind == TKIND_ALIAS ? TypeText(ref.get(), attr->tdescAlias)
                                                              : Name(ref.get());
            ref->ReleaseTypeAttr(attr);
            return text;
        }
        // A type outside this list is spelled by number, for instance "vt 2" for VT_I2, so it
        // shows up as a mismatch in the failure message instead of being taken for a known type.
        default: return L"vt " + std::to_wstring(t.vt);
    }
}

// How a member is invoked; the member test maps these to INVOKE_FUNC, INVOKE_PROPERTYGET and
// INVOKE_PROPERTYPUT.
enum Kind { Method, Get, Put };

// The expected description of one function. A property that can be read and written takes two rows
// with the same name and ID.
struct Member {
    const wchar_t* name;
    Kind kind;
    MEMBERID id;
    const wchar_t* params;  // "type name[, ...]", with [out] or [in, out] where not in
    // Compared character for character with the library's text, spelling included.
    const wchar_t* help;
};

// Row i describes function i of the interface, so the order is part of what is tested, and it does
// not follow the IDs: BackColor (501) stands before AdjustBrightness (101). The two rows of a
// property must stay adjacent, because the test recognises the second one by the ID of the row
// before it. Which accessor comes first matters too: UseMask starts with its get, BackColor with
// its put.
const Member kMembers[] = {
    {L"UseMask", Get, 0, L"[out, retval] VARIANT_BOOL* Mask", L"Gets or sets flag which controls whether to use mask in transforms."},
    {L"UseMask", Put, 0, L"VARIANT_BOOL", L"Gets or sets flag which controls whether to use mask in transforms."},
    {L"SetSafeArray", Method, 1, L"SAFEARRAY(unsigned char)* Array", L"Sets image to modify."},
    {L"SetSafeArrayPtr", Method, 2, L"unsigned char* SafeArray", L"Sets image to modify."},
    {L"GetSafeArray", Method, 3, L"[out] SAFEARRAY(unsigned char)* Array", L"Gets image to modify."},
    {L"BackColor", Put, 501, L"long", L"Gets or sets background color for the effects."},
    {L"BackColor", Get, 501, L"[out, retval] long* Color", L"Gets or sets background color for the effects."},
    {L"AdjustBrightness", Method, 101, L"double Completeness, long Level", L"Apply brightness adjustment."},
    {L"AdjustBrightnessEx", Method, 102, L"double Completeness, long LevelR, long LevelG, long LevelB", L"Apply advanced brightness adjustment."},
    {L"AdjustContrast", Method, 103, L"double Completeness, double Level", L"Apply contrast adjustment."},
    {L"AdjustGamma", Method, 104, L"double Completeness, double Level", L"Apply gamma adjustment."},
    {L"AdjustEqualize", Method, 105, L"double Completeness", L"Apply equalize adjustment."},
    {L"AdjustGrayscale", Method, 106, L"double Completeness, VARIANT_BOOL Desaturate", L"Apply grayscaling adjustment."},
    {L"AdjustInvert", Method, 107, L"double Completeness", L"Apply color inversion adjustment."},
    {L"AdjustAutocontrast", Method, 108, L"double Completeness", L"Apply autocontrasting adjustment."},
    {L"AdjustAutolevels", Method, 109, L"double Completeness", L"Apply autolevelling adjustment."},
    {L"AdjustHue", Method, 110, L"double Completeness, double Angle", L"Apply hue adjustment."},
    {L"AdjustSaturation", Method, 111, L"double Completeness, double Level", L"Apply saturation adjustment."},
    {L"AdjustPosterize", Method, 112, L"double Completeness, long Levels", L"Apply posterize adjustment."},
    {L"AdjustTemperature", Method, 113, L"double Completeness, double Level", L"Apply temperature adjustment."},
    {L"AdjustColorize", Method, 114, L"double Completeness, long Red, long Green, long Blue", L"Apply colorize adjustment."},
    {L"AdjustThreshold", Method, 115, L"double Completeness, long Level, VARIANT_BOOL Grayscale", L"Apply threshold adjustment."},
    {L"EffectBlur", Method, 201, L"double Completeness, double Level", L"Apply smoothing effect."},
    {L"EffectSharpen", Method, 202, L"double Completeness, double Level", L"Apply sharpening effect."},
    {L"EffectMosaic", Method, 203, L"double Completeness, long Size, VARIANT_BOOL Simple", L"Apply mosaic effect."},
    {L"EffectGaussianBlur", Method, 204, L"double Completeness, long Size", L"Apply gaussian blur effect."},
    {L"EffectNoise", Method, 205, L"double Completeness, double Level, VARIANT_BOOL Mono", L"Apply noisify effect."},
    {L"EffectDiffuse", Method, 206, L"double Completeness, double Distance", L"Apply diffusion effect."},
    {L"EffectMotionBlur", Method, 207, L"double Completeness, double Angle, double Distance", L"Apply motion blur effect."},
    {L"EffectEmboss", Method, 208, L"double Completeness, double Angle, double Distance, double Amount", L"Apply standard emboss effect."},
    {L"EffectMinimal", Method, 209, L"double Completeness, long Size", L"Apply minimalities detection effect."},
    {L"EffectMaximal", Method, 210, L"double Completeness, long Size", L"Apply maximalities detection effect."},
    {L"EffectDeinterlace", Method, 211, L"double Completeness, VARIANT_BOOL Even, VARIANT_BOOL Interpolate", L"Apply video deinterlacing effect."},
    {L"EffectMedian", Method, 212, L"double Completeness, long MedianType", L"Apply median effect."},
    {L"TransformFlip", Method, 301, L"double Completeness, VARIANT_BOOL Vertical", L"Apply flip transform."},
    {L"TransformPerspective", Method, 302, L"double Completeness, VARIANT_BOOL Vertical, double Angle", L"Apply perspective transform."},
    {L"TransformSkew", Method, 303, L"double Completeness, VARIANT_BOOL Vertical, double Angle", L"Apply skew transform."},
    {L"TransformShift", Method, 304, L"double Completeness, long X, long Y", L"Apply shift transform."},
    {L"TransformRotate", Method, 305, L"double Completeness, double Angle", L"Apply rotation transform."},
    {L"TransformResample", Method, 306, L"double Completeness, long Times", L"Apply resampling transform."},
    {L"TransformZoom", Method, 307, L"double Completeness, long Zoom", L"Apply zooming transform."},
    {L"TransformMirror", Method, 308, L"double Completeness, double Level, long Type", L"Apply mirror transform."},
    {L"TransformResize", Method, 309, L"[in, out] SAFEARRAY(unsigned char)* Output, long Color, long Type", L"Apply resize transform."},
    {L"TransformTwirl", Method, 310, L"double Completeness, double Angle, long Degree", L"Apply twirl transform."},
    {L"TransformSphere", Method, 311, L"double Completeness, long CenterX, long CenterY, long RadiusX, long RadiusY, double Degree", L"Apply sphere transform (degree must be beetwen -1.0 ... 5.0)."},
    {L"TransformCylinder", Method, 312, L"double Completeness, long Center, long Radius, double Degree, long Type", L"Apply cylinder transform (degree must be beetwen -1.0 ... 5.0)."},
    {L"FilterPrewitt", Method, 400, L"double Completeness, long Type", L"Apply Prewitt filter."},
    {L"FilterScharr", Method, 401, L"double Completeness, long Type", L"Apply Scharr filter."},
    {L"FilterSobel", Method, 402, L"double Completeness, long Type", L"Apply Sobel filter."},
    {L"FilterSobelExt", Method, 403, L"double Completeness, long Type", L"Apply Sobel filter on multicolor image."},
    {L"FilterRoberts", Method, 404, L"double Completeness, long Type", L"Apply Roberts filter."},
    {L"FilterLaplace", Method, 405, L"double Completeness, long Type", L"Apply Laplace filter."},
    {L"FilterHipass", Method, 406, L"double Completeness, long Type", L"Apply hipass filter."},
    {L"FilterLowpass", Method, 407, L"double Completeness, long Type", L"Apply lowpass filter."},
    {L"FilterBlur", Method, 408, L"double Completeness, long Size", L"Apply blur filter."},
    {L"FilterCanny", Method, 409, L"double Completeness, double LowThresh, double HighThresh", L"Apply Canny filter."},
    {L"UtilitySwapChannels", Method, 500, L"unsigned char nChannel0, unsigned char nChannel1, unsigned char nChannel2", L"Swap channels."},
    {L"DrawLine", Method, 1101, L"double Completeness, long X1, long Y1, long X2, long Y2, long Color, long Alpha, long Size", L"Draw line object."},
    {L"DrawRectangle", Method, 1102, L"double Completeness, long Left, long Top, long Right, long Bottom, long Color, long Alpha, VARIANT_BOOL Solid", L"Draw rectangle object."},
    {L"DrawEllipse", Method, 1103, L"double Completeness, long Left, long Top, long Right, long Bottom, long Color, long Alpha, VARIANT_BOOL Solid", L"Draw ellipse object."},
    {L"DrawInvRectangle", Method, 1105, L"double Completeness, long Left, long Top, long Right, long Bottom, long Color, long Alpha", L""},
    {L"DrawInvEllipse", Method, 1106, L"double Completeness, long Left, long Top, long Right, long Bottom, long Color, long Alpha", L"Draw ellipse object."},
    {L"DrawImage", Method, 1107, L"double Completeness, long Left, long Top, SAFEARRAY(unsigned char)* Image, long Color, long Alpha", L"Draw image object."},
    {L"DrawImagePtr", Method, 1108, L"double Completeness, long Left, long Top, unsigned char* Image, long Color, long Alpha", L"Draw image object."},
    {L"DrawTextA", Method, 1109, L"double Completeness, long Left, long Top, BSTR Text, Font* Font, long Color, long Alpha", L"Draw text object."},
    {L"DrawText2", Method, 1110, L"double Completeness, long Left, long Top, long Right, long Bottom, BSTR Text, Font* Font, long Color, long Alpha", L"Draw text object in specified rectangle."},
    {L"DrawCredits", Method, 1111, L"double Completeness, BSTR Text, Font* Font, long Color, long Alpha, long Type", L"Draw credits text object."},
    {L"DrawBorder", Method, 1112, L"double Completeness, long Color, long Size, long Type", L"Draw border object."},
    {L"DrawMovObject", Method, 1201, L"double Completeness, long Type, long Divisions, long Color, long Alpha", L"Draw movable objects."},
};

TEST_F(TypeLibTest, Library) {
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    // Version 1.0 and locale 409 are also the path under which the registration test looks for
    // this library, through its typeLibKey, so the two tests have to change together.
    EXPECT_TRUE(IsEqualGUID(attr->guid, LIBID_ZorvelLumivex));
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    EXPECT_EQ(attr->lcid, 0x409u);
    // The expected platform follows the pointer size of the test program, so a 64-bit build of the
    // tests needs the 64-bit DLL at the configured path.
    EXPECT_EQ(attr->syskind, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    // The structure belongs to the library and has to go back through the same object; nothing may
    // read attr after this.
    library->ReleaseTLibAttr(attr);
    BSTR name = nullptr, help = nullptr;
    // Index -1 asks for the documentation of the library itself rather than of one of its types.
    ASSERT_EQ(library->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(name), L"ZorvelLumivex");
    EXPECT_EQ(Text(help), L"ZorvelLumivex 1.0 Type Library");
    // The dual interface counts once, although it can be viewed both as a dispatch description and
    // as a function table.
    EXPECT_EQ(library->GetTypeInfoCount(), 2u);  // the interface and the coclass
}

TEST_F(TypeLibTest, CreatableCoclassWithILumivexAsDefault) {
    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(library->GetTypeInfoOfGuid(CLSID_Lumivex, coclass.out()), S_OK);
    EXPECT_EQ(Name(coclass.get()), L"Lumivex");
    EXPECT_EQ(HelpString(coclass.get()), L"Lumivex Class");
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    // A flag test and not an equality, so further type flags on the coclass do not fail it.
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FCANCREATE);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->cImplTypes, 1);
    coclass->ReleaseTypeAttr(attr);
    INT flags = 0;
    ASSERT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
    // Compared for equality: the interface must be the default one and must not be marked as
    // source or restricted as well.
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
    HREFTYPE ref = 0;
    ComPtr<ITypeInfo> implemented;
    // Getting from the coclass to its interface takes two steps: the index gives a reference
    // handle, and the handle gives the type info.
    ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &ref), S_OK);
    ASSERT_EQ(coclass->GetRefTypeInfo(ref, implemented.out()), S_OK);
    EXPECT_EQ(Name(implemented.get()), L"ILumivex");
}

// ILumivex is dual: its dispatch description and its function table.
TEST_F(TypeLibTest, DualInterfaceMembersInFunctionTableOrder) {
    ComPtr<ITypeInfo> dispatch;
    // For a dual interface the lookup by GUID returns the dispatch half, hence TKIND_DISPATCH
    // below. The function table is reached from there.
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID_ILumivex, dispatch.out()), S_OK);
    EXPECT_EQ(HelpString(dispatch.get()), L"ILumivex Interface");
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(dispatch->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDISPATCHABLE);
    dispatch->ReleaseTypeAttr(attr);

    HREFTYPE ref = 0;
    ComPtr<ITypeInfo> vtable;
    // Index -1 is the special value that leads from one half of a dual interface to the other,
    // here to the TKIND_INTERFACE description with the real function signatures.
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(-1, &ref), S_OK);
    ASSERT_EQ(dispatch->GetRefTypeInfo(ref, vtable.out()), S_OK);
    ASSERT_EQ(vtable->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FOLEAUTOMATION);
    EXPECT_EQ(attr->cImplTypes, 1);
    // Copied out because the attributes are released on the next line. The count covers the
    // interface's own functions only, not those inherited from IDispatch, so it can be compared
    // with the table's size.
    const size_t functions = attr->cFuncs;
    vtable->ReleaseTypeAttr(attr);
    ComPtr<ITypeInfo> base;
    ASSERT_EQ(vtable->GetRefTypeOfImplType(0, &ref), S_OK);
    ASSERT_EQ(vtable->GetRefTypeInfo(ref, base.out()), S_OK);
    EXPECT_EQ(Name(base.get()), L"IDispatch");

    // This has to stop the test when it fails, since the loop uses the library's count to index
    // kMembers.
    ASSERT_EQ(functions, std::size(kMembers));
    for (size_t i = 0; i < functions; ++i) {
        const Member& m = kMembers[i];
        SCOPED_TRACE(testing::Message() << "function " << i);
        FUNCDESC* f = nullptr;
        // Descriptions are fetched by position. The offset checked next is in bytes: function 0 is
        // expected at 7 * 8 = 56 in a 64-bit program and at 7 * 4 = 28 in a 32-bit one.
        ASSERT_EQ(vtable->GetFuncDesc(static_cast<UINT>(i), &f), S_OK);
        // After the three IUnknown and four IDispatch slots.
        EXPECT_EQ(f->oVft, static_cast<SHORT>((7 + i) * sizeof(void*)));
        EXPECT_EQ(f->memid, m.id);
        // The ID is a gap in the table, between DrawEllipse (1103) and DrawInvRectangle (1105).
        // The dispatch test expects a call to it to find no member.
        EXPECT_NE(f->memid, 1104);
        const INVOKEKIND kind = m.kind == Get   ? INVOKE_PROPERTYGET
                                : m.kind == Put ? INVOKE_PROPERTYPUT
                                                : INVOKE_FUNC;
        EXPECT_EQ(f->invkind, kind);
        // In the function-table half every function returns HRESULT, and a property's value stays
        // visible as an [out, retval] parameter.
        EXPECT_EQ(f->elemdescFunc.tdesc.vt, VT_HRESULT);
        // Room for the member's name and eleven parameters. The longest row, DrawText2, needs ten
        // entries: its name and nine parameters.
        BSTR names[12] = {};
        UINT count = 0;
        // Names by member ID: for a property pair they are those of its first function.
        ASSERT_EQ(vtable->GetNames(f->memid, names, 12, &count), S_OK);
        EXPECT_EQ(names[0] ? std::wstring(names[0]) : L"", m.name);
        std::wstring params;
        for (SHORT p = 0; p < f->cParams; ++p) {
            const ELEMDESC& e = f->lprgelemdescParam[p];
            // Only direction and retval are kept; any other parameter flag is ignored by the
            // comparison.
            const USHORT flags = e.paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
            if (p) params += L", ";
            // A plain [in] parameter gets no prefix, as in the table. A combination not listed
            // here is printed as a number, so it cannot match a row by accident.
            if (flags == (PARAMFLAG_FOUT | PARAMFLAG_FRETVAL)) params += L"[out, retval] ";
            else if (flags == PARAMFLAG_FOUT) params += L"[out] ";
            else if (flags == (PARAMFLAG_FIN | PARAMFLAG_FOUT)) params += L"[in, out] ";
            else if (flags != PARAMFLAG_FIN) params += L"[flags " + std::to_wstring(flags) + L"] ";
            params += TypeText(vtable.get(), e.tdesc);
            // True for ordinary members as well; it is false only when the row before has the same
            // ID. The bound on count is needed because a put's value may have no name: BackColor's
            // put comes first in its pair and is still expected as just "long".
            const bool firstOfPair = i == 0 || kMembers[i - 1].id != m.id;
            if (firstOfPair && static_cast<UINT>(p) + 1 < count && names[p + 1][0])
                params += L" " + std::wstring(names[p + 1]);
        }
        // The names were handed over by GetNames and are freed only here, after the parameter text
        // has copied what it needs.
        for (UINT n = 0; n < count; ++n) SysFreeString(names[n]);
        // The second function of a pair shows its parameters' types only.
        std::wstring expected = m.params;
        // For BackColor's get, the second of its pair, "[out, retval] long* Color" is cut at the
        // last space to "[out, retval] long*". UseMask's put, "VARIANT_BOOL", has no name to cut
        // and is left alone.
        if (i > 0 && kMembers[i - 1].id == m.id) {
            const size_t space = expected.rfind(L' ');
            if (expected.find(L"retval") != std::wstring::npos) expected.erase(space);
        }
        EXPECT_EQ(params, expected);
        // Help is looked up by ID, so both functions of a property give the same text and the
        // table repeats it in both rows.
        EXPECT_EQ(HelpString(vtable.get(), f->memid), m.help);
        vtable->ReleaseFuncDesc(f);
    }
}

}  // namespace
