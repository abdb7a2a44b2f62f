// The member table of ILumivex. Parameter types and the call of each member
// come from the C++ signature of its CLumivex method, so the table cannot
// drift from the methods it calls; names, DISPIDs and help strings are the
// interface's.
#include "server/members.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Lumivex.h"

namespace lvx {
namespace {

// The variant type a parameter travels in and how its value is read from a
// converted argument.
template <typename T>
struct Param;
template <>
struct Param<double> {
    static constexpr VARTYPE vt = VT_R8;
    static double From(const VARIANT& v) { return v.dblVal; }
};
template <>
struct Param<long> {
    static constexpr VARTYPE vt = VT_I4;
    static long From(const VARIANT& v) { return v.lVal; }
};
template <>
struct Param<VARIANT_BOOL> {
    static constexpr VARTYPE vt = VT_BOOL;
    static VARIANT_BOOL From(const VARIANT& v) { return v.boolVal; }
};
template <>
struct Param<unsigned char> {
    static constexpr VARTYPE vt = VT_UI1;
    static unsigned char From(const VARIANT& v) { return v.bVal; }
};
template <>
struct Param<BSTR> {
    static constexpr VARTYPE vt = VT_BSTR;
    static BSTR From(const VARIANT& v) { return v.bstrVal; }
};
template <>
struct Param<IFontDisp*> {
    // The member asks the object for its font interface itself.
    static constexpr VARTYPE vt = VT_DISPATCH;
    static IFontDisp* From(const VARIANT& v) { return static_cast<IFontDisp*>(v.pdispVal); }
};
template <>
struct Param<SAFEARRAY**> {
    static constexpr VARTYPE vt = VT_BYREF | VT_ARRAY | VT_UI1;
    static SAFEARRAY** From(const VARIANT& v) { return v.pparray; }
};
template <>
struct Param<unsigned char*> {
    // Any by-reference numeric argument: its pointer is passed on.
    static constexpr VARTYPE vt = VT_BYREF | VT_UI1;
    static unsigned char* From(const VARIANT& v) { return static_cast<unsigned char*>(v.byref); }
};

template <typename Method>
struct Signature;
template <typename... P>
struct Signature<HRESULT (STDMETHODCALLTYPE CLumivex::*)(P...)> {
    static constexpr uint8_t count = sizeof...(P);

    template <auto M, size_t... I>
    static HRESULT Apply(CLumivex* control, const VARIANT* args, std::index_sequence<I...>) {
        return (control->*M)(Param<P>::From(args[I])...);
    }
    template <auto M>
    static HRESULT Call(CLumivex* control, const VARIANT* args, VARIANT*) {
        return Apply<M>(control, args, std::index_sequence_for<P...>{});
    }
    static constexpr Member Describe(const wchar_t* name, DISPID id, MemberKind kind,
                                     const wchar_t* help, MemberInvoker invoke) {
        Member m{name, id, kind, count, {Param<P>::vt...}, {}, {}, VT_EMPTY, nullptr, help, invoke};
        for (unsigned p = 0; p < count; ++p) m.paramFlags[p] = PARAMFLAG_FIN;
        return m;
    }
};

template <auto M, typename... Names>
constexpr Member Method(const wchar_t* name, DISPID id, const wchar_t* help, Names... names) {
    using S = Signature<decltype(M)>;
    static_assert(sizeof...(Names) == S::count, "one name per parameter");
    Member m = S::Describe(name, id, MemberKind::Method, help, &S::template Call<M>);
    const wchar_t* list[] = {names..., nullptr};
    for (unsigned p = 0; p < S::count; ++p) m.paramNames[p] = list[p];
    return m;
}

template <auto M>
constexpr Member PropertyPut(const wchar_t* name, DISPID id, const wchar_t* help) {
    using S = Signature<decltype(M)>;
    static_assert(S::count == 1, "a property put takes its value");
    return S::Describe(name, id, MemberKind::PropertyPut, help, &S::template Call<M>);
}

template <typename T, HRESULT (STDMETHODCALLTYPE CLumivex::*M)(T*)>
HRESULT CallGet(CLumivex* control, const VARIANT*, VARIANT* result) {
    T value{};
    const HRESULT hr = (control->*M)(&value);
    if (result) {
        result->vt = Param<T>::vt;
        if constexpr (Param<T>::vt == VT_BOOL) {
            result->boolVal = value;
        } else {
            result->lVal = value;
        }
    }
    return hr;
}

template <typename T, HRESULT (STDMETHODCALLTYPE CLumivex::*M)(T*)>
constexpr Member PropertyGet(const wchar_t* name, DISPID id, const wchar_t* help,
                             const wchar_t* valueName) {
    Member m{name, id, MemberKind::PropertyGet, 0, {}, {}, {}, Param<T>::vt, valueName, help,
             &CallGet<T, M>};
    return m;
}

// A member whose parameter `p` is written by it (out) or read and written.
constexpr Member WithFlags(Member m, unsigned p, USHORT flags) {
    m.paramFlags[p] = flags;
    return m;
}

#define LVX_METHOD(member, id, help, ...) \
    Method<&CLumivex::member>(L"" #member, id, help, __VA_ARGS__)

const wchar_t kUseMaskHelp[] =
    L"Gets or sets flag which controls whether to use mask in transforms.";
const wchar_t kBackColorHelp[] = L"Gets or sets background color for the effects.";
const wchar_t kSetImageHelp[] = L"Sets image to modify.";
const wchar_t kDrawEllipseHelp[] = L"Draw ellipse object.";
const wchar_t kDrawImageHelp[] = L"Draw image object.";

constexpr Member kMembers[] = {
    PropertyGet<VARIANT_BOOL, &CLumivex::get_UseMask>(L"get_UseMask", 0, kUseMaskHelp, L"Mask"),
    PropertyPut<&CLumivex::put_UseMask>(L"put_UseMask", 0, kUseMaskHelp),
    LVX_METHOD(SetSafeArray, 1, kSetImageHelp, L"Array"),
    LVX_METHOD(SetSafeArrayPtr, 2, kSetImageHelp, L"SafeArray"),
    WithFlags(LVX_METHOD(GetSafeArray, 3, L"Gets image to modify.", L"Array"), 0, PARAMFLAG_FOUT),
    PropertyPut<&CLumivex::put_BackColor>(L"put_BackColor", 501, kBackColorHelp),
    PropertyGet<long, &CLumivex::get_BackColor>(L"get_BackColor", 501, kBackColorHelp, L"Color"),

    LVX_METHOD(AdjustBrightness, 101, L"Apply brightness adjustment.", L"Completeness", L"Level"),
    LVX_METHOD(AdjustBrightnessEx, 102, L"Apply advanced brightness adjustment.", L"Completeness",
               L"LevelR", L"LevelG", L"LevelB"),
    LVX_METHOD(AdjustContrast, 103, L"Apply contrast adjustment.", L"Completeness", L"Level"),
    LVX_METHOD(AdjustGamma, 104, L"Apply gamma adjustment.", L"Completeness", L"Level"),
    LVX_METHOD(AdjustEqualize, 105, L"Apply equalize adjustment.", L"Completeness"),
    LVX_METHOD(AdjustGrayscale, 106, L"Apply grayscaling adjustment.", L"Completeness",
               L"Desaturate"),
    LVX_METHOD(AdjustInvert, 107, L"Apply color inversion adjustment.", L"Completeness"),
    LVX_METHOD(AdjustAutocontrast, 108, L"Apply autocontrasting adjustment.", L"Completeness"),
    LVX_METHOD(AdjustAutolevels, 109, L"Apply autolevelling adjustment.", L"Completeness"),
    LVX_METHOD(AdjustHue, 110, L"Apply hue adjustment.", L"Completeness", L"Angle"),
    LVX_METHOD(AdjustSaturation, 111, L"Apply saturation adjustment.", L"Completeness", L"Level"),
    LVX_METHOD(AdjustPosterize, 112, L"Apply posterize adjustment.", L"Completeness", L"Levels"),
    LVX_METHOD(AdjustTemperature, 113, L"Apply temperature adjustment.", L"Completeness",
               L"Level"),
    LVX_METHOD(AdjustColorize, 114, L"Apply colorize adjustment.", L"Completeness", L"Red",
               L"Green", L"Blue"),
    LVX_METHOD(AdjustThreshold, 115, L"Apply threshold adjustment.", L"Completeness", L"Level",
               L"Grayscale"),

    LVX_METHOD(EffectBlur, 201, L"Apply smoothing effect.", L"Completeness", L"Level"),
    LVX_METHOD(EffectSharpen, 202, L"Apply sharpening effect.", L"Completeness", L"Level"),
    LVX_METHOD(EffectMosaic, 203, L"Apply mosaic effect.", L"Completeness", L"Size", L"Simple"),
    LVX_METHOD(EffectGaussianBlur, 204, L"Apply gaussian blur effect.", L"Completeness", L"Size"),
    LVX_METHOD(EffectNoise, 205, L"Apply noisify effect.", L"Completeness", L"Level", L"Mono"),
    LVX_METHOD(EffectDiffuse, 206, L"Apply diffusion effect.", L"Completeness", L"Distance"),
    LVX_METHOD(EffectMotionBlur, 207, L"Apply motion blur effect.", L"Completeness", L"Angle",
               L"Distance"),
    LVX_METHOD(EffectEmboss, 208, L"Apply standard emboss effect.", L"Completeness", L"Angle",
               L"Distance", L"Amount"),
    LVX_METHOD(EffectMinimal, 209, L"Apply minimalities detection effect.", L"Completeness",
               L"Size"),
    LVX_METHOD(EffectMaximal, 210, L"Apply maximalities detection effect.", L"Completeness",
               L"Size"),
    LVX_METHOD(EffectDeinterlace, 211, L"Apply video deinterlacing effect.", L"Completeness",
               L"Even", L"Interpolate"),
    LVX_METHOD(EffectMedian, 212, L"Apply median effect.", L"Completeness", L"MedianType"),

    LVX_METHOD(TransformFlip, 301, L"Apply flip transform.", L"Completeness", L"Vertical"),
    LVX_METHOD(TransformPerspective, 302, L"Apply perspective transform.", L"Completeness",
               L"Vertical", L"Angle"),
    LVX_METHOD(TransformSkew, 303, L"Apply skew transform.", L"Completeness", L"Vertical",
               L"Angle"),
    LVX_METHOD(TransformShift, 304, L"Apply shift transform.", L"Completeness", L"X", L"Y"),
    LVX_METHOD(TransformRotate, 305, L"Apply rotation transform.", L"Completeness", L"Angle"),
    LVX_METHOD(TransformResample, 306, L"Apply resampling transform.", L"Completeness", L"Times"),
    LVX_METHOD(TransformZoom, 307, L"Apply zooming transform.", L"Completeness", L"Zoom"),
    LVX_METHOD(TransformMirror, 308, L"Apply mirror transform.", L"Completeness", L"Level",
               L"Type"),
    WithFlags(LVX_METHOD(TransformResize, 309, L"Apply resize transform.", L"Output", L"Color",
                         L"Type"),
              0, PARAMFLAG_FIN | PARAMFLAG_FOUT),
    LVX_METHOD(TransformTwirl, 310, L"Apply twirl transform.", L"Completeness", L"Angle",
               L"Degree"),
    LVX_METHOD(TransformSphere, 311,
               L"Apply sphere transform (degree must be beetwen -1.0 ... 5.0).", L"Completeness",
               L"CenterX", L"CenterY", L"RadiusX", L"RadiusY", L"Degree"),
    LVX_METHOD(TransformCylinder, 312,
               L"Apply cylinder transform (degree must be beetwen -1.0 ... 5.0).",
               L"Completeness", L"Center", L"Radius", L"Degree", L"Type"),

    LVX_METHOD(FilterPrewitt, 400, L"Apply Prewitt filter.", L"Completeness", L"Type"),
    LVX_METHOD(FilterScharr, 401, L"Apply Scharr filter.", L"Completeness", L"Type"),
    LVX_METHOD(FilterSobel, 402, L"Apply Sobel filter.", L"Completeness", L"Type"),
    LVX_METHOD(FilterSobelExt, 403, L"Apply Sobel filter on multicolor image.", L"Completeness",
               L"Type"),
    LVX_METHOD(FilterRoberts, 404, L"Apply Roberts filter.", L"Completeness", L"Type"),
    LVX_METHOD(FilterLaplace, 405, L"Apply Laplace filter.", L"Completeness", L"Type"),
    LVX_METHOD(FilterHipass, 406, L"Apply hipass filter.", L"Completeness", L"Type"),
    LVX_METHOD(FilterLowpass, 407, L"Apply lowpass filter.", L"Completeness", L"Type"),
    LVX_METHOD(FilterBlur, 408, L"Apply blur filter.", L"Completeness", L"Size"),
    LVX_METHOD(FilterCanny, 409, L"Apply Canny filter.", L"Completeness", L"LowThresh",
               L"HighThresh"),

    LVX_METHOD(UtilitySwapChannels, 500, L"Swap channels.", L"nChannel0", L"nChannel1",
               L"nChannel2"),

    LVX_METHOD(DrawLine, 1101, L"Draw line object.", L"Completeness", L"X1", L"Y1", L"X2", L"Y2",
               L"Color", L"Alpha", L"Size"),
    LVX_METHOD(DrawRectangle, 1102, L"Draw rectangle object.", L"Completeness", L"Left", L"Top",
               L"Right", L"Bottom", L"Color", L"Alpha", L"Solid"),
    LVX_METHOD(DrawEllipse, 1103, kDrawEllipseHelp, L"Completeness", L"Left", L"Top", L"Right",
               L"Bottom", L"Color", L"Alpha", L"Solid"),
    LVX_METHOD(DrawInvRectangle, 1105, nullptr, L"Completeness", L"Left", L"Top", L"Right",
               L"Bottom", L"Color", L"Alpha"),
    LVX_METHOD(DrawInvEllipse, 1106, kDrawEllipseHelp, L"Completeness", L"Left", L"Top",
               L"Right", L"Bottom", L"Color", L"Alpha"),
    LVX_METHOD(DrawImage, 1107, kDrawImageHelp, L"Completeness", L"Left", L"Top", L"Image",
               L"Color", L"Alpha"),
    LVX_METHOD(DrawImagePtr, 1108, kDrawImageHelp, L"Completeness", L"Left", L"Top", L"Image",
               L"Color", L"Alpha"),
    LVX_METHOD(DrawTextA, 1109, L"Draw text object.", L"Completeness", L"Left", L"Top", L"Text",
               L"Font", L"Color", L"Alpha"),
    LVX_METHOD(DrawText2, 1110, L"Draw text object in specified rectangle.", L"Completeness",
               L"Left", L"Top", L"Right", L"Bottom", L"Text", L"Font", L"Color", L"Alpha"),
    LVX_METHOD(DrawCredits, 1111, L"Draw credits text object.", L"Completeness", L"Text",
               L"Font", L"Color", L"Alpha", L"Type"),
    LVX_METHOD(DrawBorder, 1112, L"Draw border object.", L"Completeness", L"Color", L"Size",
               L"Type"),
    LVX_METHOD(DrawMovObject, 1201, L"Draw movable objects.", L"Completeness", L"Type",
               L"Divisions", L"Color", L"Alpha"),
};

#undef LVX_METHOD

constexpr size_t kMemberCount = sizeof(kMembers) / sizeof(kMembers[0]);
static_assert(kMemberCount == 69, "ILumivex has 69 members");
static_assert(kMembers[0].kind == MemberKind::PropertyGet && kMembers[0].id == 0 &&
                  kMembers[1].kind == MemberKind::PropertyPut &&
                  kMembers[5].kind == MemberKind::PropertyPut && kMembers[5].id == 501 &&
                  kMembers[6].kind == MemberKind::PropertyGet,
              "the properties sit where FindMemberById looks for them");

// ASCII letters compared without case; any other character as it stands.
int CompareNames(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        wchar_t ca = *a, cb = *b;
        if (ca >= L'A' && ca <= L'Z') ca = static_cast<wchar_t>(ca + (L'a' - L'A'));
        if (cb >= L'A' && cb <= L'Z') cb = static_cast<wchar_t>(cb + (L'a' - L'A'));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

struct NameEntry {
    const wchar_t* name;
    const Member* member;
};

// The dispatch name table, sorted for a binary search: every member name and
// the bare names of the two properties.
class NameTable {
public:
    NameTable() {
        size_t n = 0;
        for (const Member& m : kMembers) entries_[n++] = {m.name, &m};
        entries_[n++] = {L"UseMask", &kMembers[0]};
        entries_[n++] = {L"BackColor", &kMembers[6]};
        std::sort(entries_.begin(), entries_.end(), [](const NameEntry& a, const NameEntry& b) {
            return CompareNames(a.name, b.name) < 0;
        });
    }
    const Member* Find(const wchar_t* name) const {
        size_t lo = 0, hi = entries_.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const int c = CompareNames(name, entries_[mid].name);
            if (c == 0) return entries_[mid].member;
            if (c < 0) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return nullptr;
    }

private:
    std::array<NameEntry, kMemberCount + 2> entries_{};
};

constexpr DISPID LargestDispid() {
    DISPID largest = 0;
    for (const Member& m : kMembers) largest = m.id > largest ? m.id : largest;
    return largest;
}
constexpr DISPID kLastDispid = LargestDispid();

// DISPID to member for the methods; the properties are chosen by flags.
class IdTable {
public:
    IdTable() {
        slots_.fill(kNone);
        for (size_t i = 0; i < kMemberCount; ++i)
            if (kMembers[i].kind == MemberKind::Method) slots_[kMembers[i].id] = uint8_t(i);
    }
    const Member* Find(DISPID id) const {
        if (id < 0 || id > kLastDispid || slots_[id] == kNone) return nullptr;
        return &kMembers[slots_[id]];
    }

private:
    static constexpr uint8_t kNone = 0xFF;
    std::array<uint8_t, kLastDispid + 1> slots_{};
};

const NameTable& Names() {
    static const NameTable table;
    return table;
}

const IdTable& Ids() {
    static const IdTable table;
    return table;
}

}  // namespace

const Member* Members() { return kMembers; }
size_t MemberCount() { return kMemberCount; }

const Member* FindMemberByName(const wchar_t* name) {
    return name ? Names().Find(name) : nullptr;
}

const Member* FindMemberById(DISPID id, WORD flags) {
    const bool get = (flags & DISPATCH_PROPERTYGET) != 0;
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    switch (id) {
    case 0:  // get_UseMask, put_UseMask: the get wins when both flags are set
        return get ? &kMembers[0] : put ? &kMembers[1] : nullptr;
    case 501:  // put_BackColor, get_BackColor: the put wins
        return put ? &kMembers[5] : get ? &kMembers[6] : nullptr;
    default:
        return Ids().Find(id);
    }
}

}  // namespace lvx
