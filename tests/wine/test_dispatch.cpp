// The late-bound dispatch of the control, called in process: name lookup,
// member selection, argument counts and conversion, arrays and results.
#include <gtest/gtest.h>

#include <olectl.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "server/dispatch.h"
#include "server/members.h"
#include "wine/dispatch_support.h"
#include "wine/frames.h"

namespace {

using namespace testing_dispatch;
using testing_frames::ControlTest;
using testing_frames::Frame;
using testing_frames::MakeArray;

// Because 37 is odd, no value repeats within 256 bytes: the sequence starts 11, 48, 85 and wraps
// at i = 7, where 270 becomes 14. A shifted or swapped pixel therefore changes the comparison.
Frame Pattern(int w, int h) {
    Frame f(w, h);
    for (size_t i = 0; i < f.bytes.size(); ++i) f.bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return f;
}

// Builds a byte array with the dimensions 4, width and height and copies the frame in one block,
// so the frame's bytes must have exactly that layout. The returned owner holds the array.
lvx::SafeArrayOwner ArrayOf(const Frame& f) {
    lvx::SafeArrayOwner a(MakeArray(VT_UI1, 4, f.width, f.height));
    std::memcpy(a.get()->pvData, f.bytes.data(), f.bytes.size());
    return a;
}

// False for a null array. Only the frame's bytes are compared and the array's own size is not
// looked at, so the array must hold at least that many.
bool SameBytes(const SAFEARRAY* a, const Frame& f) {
    return a && std::memcmp(a->pvData, f.bytes.data(), f.bytes.size()) == 0;
}

// Calls the dispatcher directly on the fixture's control, without IDispatch in between.
class DispatchTest : public ControlTest {
protected:
    // Fixes what no test here varies: a null IID, locale 0 and no exception info. The result and
    // the argument index are optional.
    HRESULT Invoke(DISPID id, WORD flags, Args& args, VARIANT* result = nullptr,
                   UINT* argError = nullptr) {
        return lvx::DispatchInvoke(control, id, IID_NULL, 0, flags, args.get(), result, nullptr,
                                   argError);
    }
    // For tests that care about the arguments rather than the member choice: a plain method call
    // without a result.
    HRESULT Call(DISPID id, Args& args, UINT* argError = nullptr) {
        return Invoke(id, DISPATCH_METHOD, args, nullptr, argError);
    }
};

// Converts character by character and returns a copy, so the member table's own string is not
// touched.
std::wstring WithCase(const wchar_t* name, bool upper) {
    std::wstring s(name);
    for (wchar_t& c : s) c = static_cast<wchar_t>(upper ? towupper(c) : towlower(c));
    return s;
}

TEST(DispatchNames, LookupIgnoresCase) {
    // The get_ and put_ forms lead to the same DISPID as the bare property name; which accessor
    // runs is decided later by the invoke flags.
    const struct { const wchar_t* name; DISPID id; } cases[] = {
        {L"usemask", 0},          {L"PUT_BACKCOLOR", 501}, {L"DrawTextA", 1109},
        {L"get_UseMask", 0},      {L"Put_UseMask", 0},     {L"backcolor", 501},
        {L"GET_BACKCOLOR", 501},  {L"DrawMovObject", 1201}, {L"adjustbrightness", 101},
    };
    for (const auto& c : cases) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
        // Preset to an ID that no case expects, so a lookup that reports success without writing
        // the ID still fails the next check.
        DISPID id = -99;
        EXPECT_EQ(lvx::DispatchGetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        EXPECT_EQ(id, c.id);
    }
    // Every member of the table, in both cases.
    for (size_t i = 0; i < lvx::MemberCount(); ++i) {
        // Taken from the dispatcher's own table, so a member added there is covered without a
        // change here.
        const lvx::Member& m = lvx::Members()[i];
        for (bool upper : {false, true}) {
            std::wstring name = WithCase(m.name, upper);
            // The interface wants a writable pointer, which is why the name is a local string; it
            // has to live until the call returns.
            LPOLESTR names[] = {&name[0]};
            DISPID id = -99;
            EXPECT_EQ(lvx::DispatchGetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
            EXPECT_EQ(id, m.id);
        }
    }
}

TEST(DispatchNames, UnknownNamesAndParameterNames) {
    // The whole name has to match: a prefix (Use), an extension (UseMaskX) and a trailing space
    // are all refused. Completeness is a parameter name and is not found as a member.
    const wchar_t* unknown[] = {L"DrawText", L"", L"UseMaskX", L"Use", L"DISPID", L"Completeness",
                                L"DrawTextA ", L"DrawTextW"};
    for (const wchar_t* name : unknown) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = -99;
        EXPECT_EQ(lvx::DispatchGetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    }
    // A member with a named argument: the member's DISPID is written, the name refused.
    LPOLESTR list[] = {const_cast<LPOLESTR>(L"DrawLine"), const_cast<LPOLESTR>(L"X1")};
    DISPID ids[2] = {-99, -99};
    EXPECT_EQ(lvx::DispatchGetIDsOfNames(IID_NULL, list, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 1101);
    // Asking for no names succeeds, and the null pointers are then acceptable.
    EXPECT_EQ(lvx::DispatchGetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), S_OK);
}

TEST_F(DispatchTest, MemberSelectionAndCounts) {
    VARIANT result;
    // The cases also fix the order of the checks. Unknown ID 4711 is "not found" with no arguments
    // but a bad count with ten, so an oversized list is refused before the member is looked up.
    // With both property flags, DISPID 0 is treated as the get, which takes no argument, so one
    // argument is too many.
    const struct {
        DISPID id;
        WORD flags;
        int args;
        HRESULT expected;
    } cases[] = {
        {1104, DISPATCH_METHOD, 0, DISP_E_MEMBERNOTFOUND},
        {4711, DISPATCH_METHOD, 0, DISP_E_MEMBERNOTFOUND},
        {-1, DISPATCH_METHOD, 0, DISP_E_MEMBERNOTFOUND},
        {101, DISPATCH_METHOD, 1, DISP_E_BADPARAMCOUNT},
        {101, DISPATCH_METHOD, 3, DISP_E_BADPARAMCOUNT},
        {4711, DISPATCH_METHOD, 10, DISP_E_BADPARAMCOUNT},
        {101, DISPATCH_METHOD, 10, DISP_E_BADPARAMCOUNT},
        {0, DISPATCH_METHOD, 0, DISP_E_MEMBERNOTFOUND},
        {501, DISPATCH_METHOD, 0, DISP_E_MEMBERNOTFOUND},
        {0, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, 1, DISP_E_BADPARAMCOUNT},
        {501, DISPATCH_PROPERTYGET, 1, DISP_E_BADPARAMCOUNT},
        {501, DISPATCH_PROPERTYPUT, 0, DISP_E_BADPARAMCOUNT},
        // Other members are called whatever the flags say.
        {105, DISPATCH_PROPERTYGET, 1, control->AdjustEqualize(1)},
        {105, 0, 1, control->AdjustEqualize(1)},
    };
    for (const auto& c : cases) {
        std::vector<VARIANT> values(static_cast<size_t>(c.args), I4(1));
        // An empty vector is passed as a null argument pointer with count 0, as a caller without
        // arguments would do.
        DISPPARAMS params{values.empty() ? nullptr : values.data(), nullptr,
                          static_cast<UINT>(values.size()), 0};
        // A marker that shows whether the call reset the result.
        result.vt = VT_I4;
        EXPECT_EQ(lvx::DispatchInvoke(control, c.id, IID_NULL, 0, c.flags, &params, &result,
                                      nullptr, nullptr),
                  c.expected)
            << "DISPID " << c.id << " flags " << c.flags << " args " << c.args;
        // Nine is the longest parameter list. With ten arguments the call fails before it touches
        // the result and the marker survives; in the other cases the result is emptied, even when
        // the call fails.
        EXPECT_EQ(result.vt, c.args > 9 ? VT_I4 : VT_EMPTY);
    }
    // Missing DISPPARAMS are reported as an error of their own and not treated as an empty
    // argument list.
    EXPECT_EQ(lvx::DispatchInvoke(control, 101, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr,
                                  nullptr, nullptr),
              DISP_E_BADVARTYPE);
}

TEST_F(DispatchTest, NamedArgumentsOtherThanThePutValueAreRefused) {
    DISPID one[] = {0};
    // Two names are refused even though each is the put value's ID; a single one is accepted, as
    // the last block shows.
    DISPID two[] = {DISPID_PROPERTYPUT, DISPID_PROPERTYPUT};
    {
        Args args{R8(1)};
        EXPECT_EQ(Invoke(105, DISPATCH_METHOD, args.named(one, 1)), DISP_E_NONAMEDARGS);
    }
    {
        Args args{R8(1), I4(5)};
        EXPECT_EQ(Invoke(101, DISPATCH_METHOD, args.named(two, 2)), DISP_E_NONAMEDARGS);
    }
    {
        Args args{R8(1)};
        EXPECT_EQ(Invoke(105, DISPATCH_METHOD, args.named(nullptr, 1)), DISP_E_NONAMEDARGS);
    }
    {
        // The put value's name is accepted for any member.
        Args args{R8(1)};
        EXPECT_EQ(Invoke(105, DISPATCH_METHOD, args.asPut()), control->AdjustEqualize(1));
    }
}

TEST_F(DispatchTest, Properties) {
    // The blocks build on each other: the mask starts off, is switched on and then off again, and
    // the colour set by the put is what the later get reads.
    VARIANT result;
    {
        Args none{};
        // A get combined with the method flag still selects the get.
        EXPECT_EQ(Invoke(0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, none, &result), S_OK);
        EXPECT_EQ(result.vt, VT_BOOL);
        EXPECT_EQ(result.boolVal, VARIANT_FALSE);
    }
    {
        // -1 converts to VARIANT_TRUE: the mask is on, and the argument converted in place.
        Args put{I4(-1)};
        // The result still holds the boolean from the block before, so VT_EMPTY afterwards shows
        // that a put clears it.
        EXPECT_EQ(Invoke(0, DISPATCH_PROPERTYPUT, put.asPut(), &result), S_OK);
        EXPECT_EQ(result.vt, VT_EMPTY);
        EXPECT_EQ(put.arg(0).vt, VT_BOOL);
        VARIANT_BOOL mask = 0;
        control->get_UseMask(&mask);
        EXPECT_EQ(mask, VARIANT_TRUE);
    }
    {
        // Both flags on 501: the put.
        Args put{Str(L"65280")};
        // The text converts to the number 65280, which is 0xFF00. With both flags DISPID 501 takes
        // the put, unlike DISPID 0 in MemberSelectionAndCounts.
        EXPECT_EQ(Invoke(501, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, put.asPut()), S_OK);
        long color = 0;
        control->get_BackColor(&color);
        EXPECT_EQ(color, 0xFF00);
    }
    {
        Args none{};
        EXPECT_EQ(Invoke(501, DISPATCH_PROPERTYGET, none, &result), S_OK);
        EXPECT_EQ(result.vt, VT_I4);
        EXPECT_EQ(result.lVal, 0xFF00);
        // A get whose caller does not want the value is allowed.
        EXPECT_EQ(Invoke(0, DISPATCH_PROPERTYGET, none, nullptr), S_OK);
    }
    {
        // A script's put: its variable by reference, under the put value's name.
        VARIANT variable = Bool(false);
        Args put{Ref(&variable)};
        EXPECT_EQ(Invoke(0, DISPATCH_PROPERTYPUT, put.asPut()), S_OK);
        VARIANT_BOOL mask = VARIANT_TRUE;
        control->get_UseMask(&mask);
        EXPECT_EQ(mask, VARIANT_FALSE);
    }
}

TEST_F(DispatchTest, ArgumentsConvertInPlace) {
    Frame f(2, 2);
    f.fill(10, 20, 30, 40);
    Load(f);
    // Both types are deliberately the wrong way round for AdjustBrightness, which takes a double
    // and a long, so each argument has to be converted.
    Args args{I4(1), R8(20.0)};
    EXPECT_EQ(Call(101, args), S_OK);
    EXPECT_EQ(args.arg(0).vt, VT_R8);
    EXPECT_EQ(args.arg(0).dblVal, 1.0);
    EXPECT_EQ(args.arg(1).vt, VT_I4);
    EXPECT_EQ(args.arg(1).lVal, 20);
    Frame g = Read();
    // Level 20 is added to the first three bytes of a pixel, 10 to 30 and 30 to 50, while the
    // fourth keeps its 40.
    EXPECT_EQ(g.at(0, 0)[0], 30);
    EXPECT_EQ(g.at(1, 1)[2], 50);
    EXPECT_EQ(g.at(1, 1)[3], 40);

    // A script's variables, passed by reference, are converted where they live.
    VARIANT completeness = Str(L"1"), level = Bool(true);
    {
        Args script{Ref(&completeness), Ref(&level)};
        EXPECT_EQ(Call(101, script), S_OK);
    }
    EXPECT_EQ(completeness.vt, VT_R8);
    EXPECT_EQ(level.vt, VT_I4);
    EXPECT_EQ(level.lVal, -1);
    // A true boolean becomes the long -1, so the brightness goes down by one, from 30 to 29.
    EXPECT_EQ(Read().at(0, 0)[0], 29);
}

TEST_F(DispatchTest, ConversionFailuresNameTheArgument) {
    Frame f = Pattern(3, 2);
    Load(f);
    UINT index = 99;
    {
        Args args{R8(1), Str(L"bright")};
        EXPECT_EQ(Call(101, args, &index), DISP_E_TYPEMISMATCH);
        // The index counts in the argument array, which holds the arguments last first: of two
        // arguments the second has index 0 and the first has index 1.
        EXPECT_EQ(index, 0u);
    }
    {
        // The first parameter fails first; nothing is converted after it.
        Args args{Str(L"full"), Str(L"20")};
        EXPECT_EQ(Call(101, args, &index), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(index, 1u);
        EXPECT_EQ(args.arg(1).vt, VT_BSTR);
    }
    {
        // Arguments before the failing one stay converted.
        Args args{I4(1), I4(2), Str(L"x"), I4(4)};
        EXPECT_EQ(Call(102, args, &index), DISP_E_TYPEMISMATCH);
        // The third of four arguments fails, and 4 - 1 - 2 = 1.
        EXPECT_EQ(index, 1u);
        EXPECT_EQ(args.arg(0).vt, VT_R8);
        EXPECT_EQ(args.arg(1).vt, VT_I4);
        EXPECT_EQ(args.arg(3).vt, VT_I4);
    }
    {
        // A by-reference value for a by-value parameter is refused, as is an
        // unconvertible type; no argument-index pointer is fine.
        long level = 5;
        VARIANT byRef;
        VariantInit(&byRef);
        byRef.vt = VT_BYREF | VT_I4;
        byRef.plVal = &level;
        Args args{R8(1), byRef};
        EXPECT_EQ(Call(101, args, &index), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(index, 0u);
        // A reference to a VARIANT is followed, but the value found there is again a reference to
        // a long and is refused like the direct one.
        Args nested{R8(1), Ref(&byRef)};
        EXPECT_EQ(Call(101, nested, nullptr), DISP_E_TYPEMISMATCH);
        // A null reference gives a type mismatch as well.
        Args nullRef{R8(1), Ref(nullptr)};
        EXPECT_EQ(Call(101, nullRef, &index), DISP_E_TYPEMISMATCH);
    }
    // None of the failed calls reached the control's frame.
    EXPECT_EQ(Read().bytes, f.bytes);
}

TEST_F(DispatchTest, FrameArraysByReference) {
    const Frame f = Pattern(3, 2);
    lvx::SafeArrayOwner source = ArrayOf(f);
    // Only supplies an address to pass by reference; the array still belongs to source.
    SAFEARRAY* variable = source.get();
    UINT index = 99;
    {
        Args args{ArrayRef(&variable)};
        EXPECT_EQ(Call(1, args), S_OK);
    }
    {
        // A byte array by value has no variable to work in.
        VARIANT byValue;
        VariantInit(&byValue);
        byValue.vt = VT_ARRAY | VT_UI1;
        byValue.parray = source.get();
        DISPPARAMS params{&byValue, nullptr, 1, 0};
        EXPECT_EQ(lvx::DispatchInvoke(control, 1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                                      nullptr, &index),
                  DISP_E_TYPEMISMATCH);
        EXPECT_EQ(index, 0u);
    }
    SAFEARRAY* out = nullptr;
    {
        Args args{ArrayRef(&out)};
        EXPECT_EQ(Call(3, args), S_OK);
    }
    // The array returned by GetSafeArray belongs to the caller, so an owner takes it over before
    // anything is checked.
    lvx::SafeArrayOwner taken(out);
    EXPECT_TRUE(SameBytes(taken.get(), f));
    {
        Args args{I4(0)};
        EXPECT_EQ(Call(3, args, &index), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(index, 0u);
    }
    {
        Args args{I4(1), I4(0), I4(0)};
        EXPECT_EQ(Call(309, args, &index), DISP_E_TYPEMISMATCH);
        // The first of three arguments is the last in the array, so its index is 2.
        EXPECT_EQ(index, 2u);
    }
}

TEST_F(DispatchTest, ScriptVariablesCarryFrames) {
    const Frame f = Pattern(4, 3);
    Load(f);
    // Out of the control into an empty variable, and a second time over the first array.
    VARIANT variable;
    VariantInit(&variable);
    // In the second round the variable already holds an array, which the call has to replace.
    for (int round = 0; round < 2; ++round) {
        Args args{Ref(&variable)};
        EXPECT_EQ(Call(3, args), S_OK);
        ASSERT_EQ(variable.vt, VT_ARRAY | VT_UI1);
        EXPECT_TRUE(SameBytes(variable.parray, f));
    }
    // Back in, changed: the control takes the variable's array.
    static_cast<uint8_t*>(variable.parray->pvData)[0] ^= 0xFF;
    {
        Args args{Ref(&variable)};
        EXPECT_EQ(Call(1, args), S_OK);
    }
    // The first pattern byte is 11, so the control must now hold 11 ^ 0xFF = 244.
    EXPECT_EQ(Read().bytes[0], f.bytes[0] ^ 0xFF);
    // As a resize output the variable's array is written in place.
    {
        Args args{Ref(&variable), I4(0), I4(0)};
        // The resize runs twice on the same array, once through each route, and only the two
        // result codes are compared.
        EXPECT_EQ(Call(309, args), control->TransformResize(&variable.parray, 0, 0));
        EXPECT_EQ(variable.vt, VT_ARRAY | VT_UI1);
    }
    // Needed before the variable is assigned again below, because a plain assignment would lose
    // the array without freeing it.
    VariantClear(&variable);

    // No frame: the variable is emptied and stays empty.
    ControlTest::TearDown();
    // Ending and restarting the fixture by hand gives a control into which no frame has been
    // loaded.
    ControlTest::SetUp();
    variable = I4(7);
    {
        Args args{Ref(&variable)};
        // S_FALSE counts as success for SUCCEEDED, so the exact code is compared; a script would
        // see no error, only an empty variable.
        EXPECT_EQ(Call(3, args), S_FALSE);
    }
    EXPECT_EQ(variable.vt, VT_EMPTY);
    // An empty variable is no frame.
    {
        Args args{Ref(&variable)};
        EXPECT_EQ(Call(1, args), DISP_E_TYPEMISMATCH);
    }
}

TEST_F(DispatchTest, ArraysOfVariantsReachTheMemberWhichRefusesThem) {
    Frame f = Pattern(2, 2);
    Load(f);
    // Four elements with lower bound 0.
    SAFEARRAYBOUND b = {4, 0};
    lvx::SafeArrayOwner variants(SafeArrayCreate(VT_VARIANT, 1, &b));
    SAFEARRAY* variable = variants.get();
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
    ref.pparray = &variable;
    {
        Args args{ref};
        // S_FALSE is the member's own answer. Had the dispatcher refused the argument, the result
        // would be DISP_E_TYPEMISMATCH.
        EXPECT_EQ(Call(1, args), S_FALSE);
    }
    {
        Args args{R8(1), I4(0), I4(0), ref, I4(0), I4(255)};
        EXPECT_EQ(Call(1107, args), control->DrawImage(1, 0, 0, &variable, 0, 255));
    }
    EXPECT_EQ(Read().bytes, f.bytes);
    EXPECT_EQ(variable, variants.get());
}

TEST_F(DispatchTest, ArrayPointersByReference) {
    const Frame f = Pattern(3, 3);
    lvx::SafeArrayOwner source = ArrayOf(f);
    UINT index = 99;
    // Any by-reference number carries the descriptor's address.
    for (VARTYPE vt : {VARTYPE(VT_UI1), VARTYPE(VT_I4), VARTYPE(VT_R8), VARTYPE(VT_I8)}) {
        // Each type starts with a new control; otherwise the pointer comparison below could pass
        // on the frame set in an earlier round.
        ControlTest::TearDown();
        ControlTest::SetUp();
        VARIANT ptr;
        VariantInit(&ptr);
        ptr.vt = VT_BYREF | vt;
        // The address of the array descriptor is stored whatever the type says; the number type is
        // only a label for the reference.
        ptr.byref = source.get();
        VARIANT holder = ptr;
        Args direct{ptr};
        EXPECT_EQ(Call(2, direct), S_OK) << vt;
        Args viaVariant{Ref(&holder)};
        EXPECT_EQ(Call(2, viaVariant), S_OK) << vt;
        // The addresses are equal, so the control works on the array's own pixels and not on a
        // copy. The array must outlive that use.
        EXPECT_TRUE(control->framePixels() == source.get()->pvData);
    }
    BSTR text = SysAllocString(L"12");
    VARIANT str;
    VariantInit(&str);
    str.vt = VT_BYREF | VT_BSTR;
    str.pbstrVal = &text;
    // Numbers by value carry no address, and a reference to a string is not accepted as one.
    const VARIANT refused[] = {I4(5), R8(1), str};
    for (const VARIANT& v : refused) {
        DISPPARAMS params{const_cast<VARIANT*>(&v), nullptr, 1, 0};
        EXPECT_EQ(lvx::DispatchInvoke(control, 2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                                      nullptr, &index),
                  DISP_E_TYPEMISMATCH);
    }
    SysFreeString(text);
}

// A font object created the way a host creates one.
void MakeFont(lvx::ComPtr<IFontDisp>& font) {
    // The size is a currency value scaled by 10000, so 120000 means 12 points. The result of the
    // creation is not returned; callers check whether the font is set.
    FONTDESC desc = {sizeof(FONTDESC), const_cast<LPOLESTR>(L"Arial"), {{120000, 0}}, FW_NORMAL,
                     ANSI_CHARSET, FALSE, FALSE, FALSE};
    OleCreateFontIndirect(&desc, IID_IFontDisp, font.outVoid());
}

// Late-bound calls with script values reach every family's members with the
// values an early-bound host passes: same result, same frame.
TEST_F(DispatchTest, LateBoundMatchesEarlyBound) {
    const Frame f = Pattern(12, 9);
    lvx::ComPtr<IFontDisp> font;
    MakeFont(font);
    ASSERT_TRUE(font);
    IDispatch* fontDispatch = font.get();
    // The arguments are built anew through late, because a call converts them in place. The
    // pointer it returns belongs to the caller.
    struct Case {
        const char* what;
        DISPID id;
        std::function<Args*()> late;
        std::function<HRESULT(CLumivex*)> early;
    };
    // The late values use other types than the parameters on purpose: -20.4 has to arrive as -20,
    // the text "100" as a number, true as the long -1, and the integer 1 as VARIANT_TRUE.
    const Case cases[] = {
        {"AdjustBrightnessEx", 102, [] { return new Args{Str(L"1"), I4(10), R8(-20.4), I4(30)}; },
         [](CLumivex* c) { return c->AdjustBrightnessEx(1, 10, -20, 30); }},
        {"AdjustThreshold", 115, [] { return new Args{R8(0.7), Str(L"100"), Bool(true)}; },
         [](CLumivex* c) { return c->AdjustThreshold(0.7, 100, VARIANT_TRUE); }},
        {"AdjustColorize", 114, [] { return new Args{I4(1), I4(200), I4(50), Bool(true)}; },
         [](CLumivex* c) { return c->AdjustColorize(1, 200, 50, -1); }},
        {"EffectMosaic", 203, [] { return new Args{R8(1), Str(L"3"), I4(0)}; },
         [](CLumivex* c) { return c->EffectMosaic(1, 3, VARIANT_FALSE); }},
        {"EffectEmboss", 208, [] { return new Args{R8(0.5), I4(45), Str(L"2"), R8(1.5)}; },
         [](CLumivex* c) { return c->EffectEmboss(0.5, 45, 2, 1.5); }},
        {"EffectDeinterlace", 211, [] { return new Args{R8(1), Bool(false), I4(1)}; },
         [](CLumivex* c) { return c->EffectDeinterlace(1, VARIANT_FALSE, VARIANT_TRUE); }},
        {"FilterCanny", 409, [] { return new Args{R8(1), I4(20), Str(L"60")}; },
         [](CLumivex* c) { return c->FilterCanny(1, 20, 60); }},
        {"UtilitySwapChannels", 500, [] { return new Args{I4(2), Str(L"0"), R8(1)}; },
         [](CLumivex* c) { return c->UtilitySwapChannels(2, 0, 1); }},
        {"TransformShift", 304, [] { return new Args{R8(1), I4(2), I4(-1)}; },
         [](CLumivex* c) { return c->TransformShift(1, 2, -1); }},
        {"TransformSphere", 311, [] { return new Args{R8(1), I4(6), I4(4), I4(5), I4(3), R8(2)}; },
         [](CLumivex* c) { return c->TransformSphere(1, 6, 4, 5, 3, 2); }},
        {"DrawLine", 1101,
         [] { return new Args{R8(1), I4(0), I4(1), I4(10), I4(7), I4(0xFF), I4(200), I4(2)}; },
         [](CLumivex* c) { return c->DrawLine(1, 0, 1, 10, 7, 0xFF, 200, 2); }},
        {"DrawText2", 1110,
         [=] {
             return new Args{R8(1), I4(0), I4(0), I4(12), I4(9), Str(L"Hi"),
                             Dispatch(fontDispatch), I4(0xFFFFFF), I4(255)};
         },
         [&](CLumivex* c) {
             lvx::BstrOwner text(L"Hi");
             return c->DrawText2(1, 0, 0, 12, 9, text.get(), font.get(), 0xFFFFFF, 255);
         }},
        {"DrawMovObject", 1201, [] { return new Args{R8(0.5), I4(3), I4(2), I4(0xFF00), I4(128)}; },
         [](CLumivex* c) { return c->DrawMovObject(0.5, 3, 2, 0xFF00, 128); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(f);
        auto* early = new CLumivex();
        // Holds the second control until the Release at the end of the round, which comes before
        // the array it was given goes out of scope.
        early->AddRef();
        lvx::SafeArrayOwner a = ArrayOf(f);
        SAFEARRAY* p = a.get();
        ASSERT_EQ(early->SetSafeArray(&p), S_OK);
        std::unique_ptr<Args> args(c.late());
        // The two calls may run in either order. That does not matter, since each works on its own
        // control and its own copy of the frame.
        EXPECT_EQ(Call(c.id, *args), c.early(early));
        SAFEARRAY* raw = nullptr;
        ASSERT_EQ(early->GetSafeArray(&raw), S_OK);
        lvx::SafeArrayOwner expected(raw);
        Frame got = Read();
        // The frames must agree byte for byte, with no tolerance for rounding.
        EXPECT_EQ(std::memcmp(got.bytes.data(), expected.get()->pvData, got.bytes.size()), 0);
        early->Release();
    }
}

TEST(DispatchTypeInfo, FromTheModuleFile) {
    // Preset to a value other than the expected 1, so a count that is never written is noticed.
    UINT count = 7;
    EXPECT_EQ(lvx::DispatchGetTypeInfoCount(nullptr), E_POINTER);
    // The test program carries the DLL's resources, type library included.
    EXPECT_EQ(lvx::DispatchGetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    lvx::ComPtr<ITypeInfo> info;
    ASSERT_EQ(lvx::DispatchGetTypeInfo(0, 0x409, info.out()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IID_ILumivex);
    info->ReleaseTypeAttr(attr);
    // An arbitrary non-null value that is only passed by address and never dereferenced here.
    ITypeInfo* untouched = reinterpret_cast<ITypeInfo*>(uintptr_t{0x10});
    // There is one type info, so index 0 is the only valid one.
    EXPECT_EQ(lvx::DispatchGetTypeInfo(1, 0, &untouched), DISP_E_BADINDEX);
    EXPECT_EQ(lvx::DispatchGetTypeInfo(0, 0, nullptr), E_POINTER);
}

}  // namespace

