// The sample host: creates the registered control by its ProgID and drives
// it only by late binding, as a script host does (GetIDsOfNames, then Invoke
// with plain values). It loads a picture with GDI+, hands it over as a
// frame, applies a chain of operations and writes the result as a PNG,
// printing each call with its HRESULT and time.
//
//   lumivex_demo_host [--in picture] [--out result.png] [--measure] [Op:arg,arg,...]...
//
// Arguments: integers, reals (with a point), true/false, "text" (quoted),
// and `font` for a 16-point Arial StdFont. Without --in the host makes a
// small picture of its own (lumivex_sample.png beside the output).
#include <windows.h>
#include <oleauto.h>
#include <olectl.h>

#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "lumivex_interface.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const char* const kDefaultChain[] = {
    "AdjustBrightness:1,15",
    "AdjustContrast:1,1.2",
    "AdjustHue:0.5,40",
    "EffectGaussianBlur:1,2",
    "EffectMosaic:0.4,6,true",
    "FilterSobelExt:0.25,0",
    "UtilitySwapChannels:2,1,0",
    "TransformRotate:1,8",
    "TransformFlip:0.3,false",
    "DrawEllipse:1,60,40,180,150,65280,160,false",
    "DrawLine:1,10,200,300,20,255,255,3",
    "DrawTextA:1,12,12,\"Lumivex\",font,16777215,255",
    "DrawBorder:1,2105376,6,0",
};

double Seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

std::wstring Widen(const std::string& s) {
    std::wstring w(s.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, &w[0], int(w.size()));
    w.resize(n > 0 ? size_t(n - 1) : 0);
    return w;
}

const char* Outcome(HRESULT hr) {
    switch (hr) {
    case S_OK: return "S_OK";
    case S_FALSE: return "S_FALSE";
    case DISP_E_UNKNOWNNAME: return "DISP_E_UNKNOWNNAME";
    case DISP_E_MEMBERNOTFOUND: return "DISP_E_MEMBERNOTFOUND";
    case DISP_E_BADPARAMCOUNT: return "DISP_E_BADPARAMCOUNT";
    case DISP_E_TYPEMISMATCH: return "DISP_E_TYPEMISMATCH";
    default: return "error";
    }
}

// A frame array in the control's layout: 4 bytes per pixel (blue, green,
// red, alpha), then the width, then the height, bottom row first.
SAFEARRAY* NewFrame(UINT width, UINT height) {
    SAFEARRAYBOUND bounds[3] = {{4, 0}, {width, 0}, {height, 0}};
    return SafeArrayCreate(VT_UI1, 3, bounds);
}

bool PngEncoder(CLSID* clsid) {
    UINT count = 0, size = 0;
    if (GdipGetImageEncodersSize(&count, &size) != Ok || size == 0) return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    if (GdipGetImageEncoders(count, size, codecs) != Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

// Writes the frame's pixels (bottom row first) as a PNG, alpha ignored.
bool SavePng(SAFEARRAY* frame, const std::wstring& path) {
    const UINT width = frame->rgsabound[1].cElements, height = frame->rgsabound[0].cElements;
    const INT stride = INT(4 * width);
    auto* top = static_cast<BYTE*>(frame->pvData) + size_t(stride) * (height - 1);
    GpBitmap* bitmap = nullptr;
    CLSID png;
    bool ok = PngEncoder(&png) &&
              GdipCreateBitmapFromScan0(INT(width), INT(height), -stride, PixelFormat32bppRGB,
                                        top, &bitmap) == Ok &&
              GdipSaveImageToFile(bitmap, path.c_str(), &png, nullptr) == Ok;
    if (bitmap) GdipDisposeImage(bitmap);
    return ok;
}

// A picture of the host's own: colour ramps with a bright disc.
bool MakeSamplePicture(const std::wstring& path) {
    const UINT width = 320, height = 240;
    SAFEARRAY* frame = NewFrame(width, height);
    if (!frame) return false;
    auto* p = static_cast<BYTE*>(frame->pvData);
    for (UINT row = 0; row < height; ++row)
        for (UINT x = 0; x < width; ++x, p += 4) {
            const int dx = int(x) - 200, dy = int(row) - 140;
            const bool disc = dx * dx + dy * dy < 60 * 60;
            p[0] = BYTE(disc ? 240 : x * 255 / width);
            p[1] = BYTE(disc ? 230 : row * 255 / height);
            p[2] = BYTE(disc ? 90 : 255 - x * 255 / width);
            p[3] = 0;
        }
    const bool ok = SavePng(frame, path);
    SafeArrayDestroy(frame);
    return ok;
}

// The picture at `path` as a frame array; alpha bytes 0.
SAFEARRAY* LoadPicture(const std::wstring& path) {
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Ok) return nullptr;
    UINT width = 0, height = 0;
    GdipGetImageWidth(bitmap, &width);
    GdipGetImageHeight(bitmap, &height);
    SAFEARRAY* frame = width >= 2 && height >= 2 ? NewFrame(width, height) : nullptr;
    BitmapData data;
    GpRect all = {0, 0, INT(width), INT(height)};
    if (frame &&
        GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat32bppARGB, &data) == Ok) {
        for (UINT y = 0; y < height; ++y) {
            auto* dst = static_cast<BYTE*>(frame->pvData) + size_t(4) * width * (height - 1 - y);
            std::memcpy(dst, static_cast<const BYTE*>(data.Scan0) + size_t(data.Stride) * y,
                        4 * width);
            for (UINT x = 0; x < width; ++x) dst[4 * x + 3] = 0;
        }
        GdipBitmapUnlockBits(bitmap, &data);
    } else if (frame) {
        SafeArrayDestroy(frame);
        frame = nullptr;
    }
    GdipDisposeImage(bitmap);
    return frame;
}

IDispatch* MakeFont() {
    FONTDESC desc = {sizeof(FONTDESC), const_cast<LPOLESTR>(L"Arial"), {{160000, 0}}, FW_BOLD,
                     ANSI_CHARSET, FALSE, FALSE, FALSE};
    IDispatch* font = nullptr;
    OleCreateFontIndirect(&desc, IID_IDispatch, reinterpret_cast<void**>(&font));
    return font;
}

// One argument as a script would pass it.
VARIANT ParseArgument(const std::string& text, IDispatch* font) {
    VARIANT v;
    VariantInit(&v);
    if (text == "true" || text == "false") {
        v.vt = VT_BOOL;
        v.boolVal = text == "true" ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (text == "font" && font) {
        v.vt = VT_DISPATCH;
        v.pdispVal = font;
        font->AddRef();
    } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(Widen(text.substr(1, text.size() - 2)).c_str());
    } else if (text.find_first_of(".eE") != std::string::npos) {
        v.vt = VT_R8;
        v.dblVal = std::strtod(text.c_str(), nullptr);
    } else if (!text.empty() && text.find_first_not_of("-0123456789") == std::string::npos) {
        v.vt = VT_I4;
        v.lVal = std::strtol(text.c_str(), nullptr, 10);
    } else {  // anything else travels as text; the control converts or refuses it
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(Widen(text).c_str());
    }
    return v;
}

// Splits "Name:a,b,c" at commas outside quotes.
std::vector<std::string> SplitCall(const std::string& call, std::string* name) {
    const size_t colon = call.find(':');
    *name = call.substr(0, colon);
    std::vector<std::string> args;
    if (colon == std::string::npos) return args;
    std::string current;
    bool quoted = false;
    for (char c : call.substr(colon + 1)) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    args.push_back(current);
    return args;
}

// Calls the member `name` by name with `args` (in parameter order).
HRESULT CallByName(IDispatch* control, const std::wstring& name, std::vector<VARIANT>& args,
                   UINT* argError) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    HRESULT hr = control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr,
                         UINT(reversed.size()), 0};
    hr = control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                         nullptr, argError);
    for (size_t i = 0; i < args.size(); ++i) args[i] = reversed[args.size() - 1 - i];
    return hr;
}

HRESULT CallWithArray(IDispatch* control, const wchar_t* name, SAFEARRAY** variable) {
    std::vector<VARIANT> args(1);
    VariantInit(&args[0]);
    args[0].vt = VT_BYREF | VT_ARRAY | VT_UI1;
    args[0].pparray = variable;
    return CallByName(control, name, args, nullptr);
}

// Time per call of `body`, in nanoseconds, best of several rounds.
template <typename Body>
double NanosecondsPerCall(Body body) {
    const int calls = 20000;
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        const double start = Seconds();
        for (int i = 0; i < calls; ++i) body();
        const double t = (Seconds() - start) * 1e9 / calls;
        if (t < best) best = t;
    }
    return best;
}

// Figures of the late-bound path on a 2 x 2 frame.
void Measure(IDispatch* control) {
    SAFEARRAY* tiny = NewFrame(2, 2);
    std::memset(tiny->pvData, 100, 16);
    CallWithArray(control, L"SetSafeArray", &tiny);
    SafeArrayDestroy(tiny);

    DISPID id = 0;
    LPOLESTR last[] = {const_cast<LPOLESTR>(L"DrawMovObject")};
    const double lookup = NanosecondsPerCall(
        [&] { control->GetIDsOfNames(IID_NULL, last, 1, LOCALE_USER_DEFAULT, &id); });
    LPOLESTR brightness[] = {const_cast<LPOLESTR>(L"AdjustBrightness")};
    control->GetIDsOfNames(IID_NULL, brightness, 1, LOCALE_USER_DEFAULT, &id);
    VARIANT args[2];
    const double invoke = NanosecondsPerCall([&] {
        VariantInit(&args[0]);
        args[0].vt = VT_I4;  // Level, last parameter first
        args[0].lVal = 10;
        VariantInit(&args[1]);
        args[1].vt = VT_R8;
        args[1].dblVal = 1.0;
        DISPPARAMS params = {args, nullptr, 2, 0};
        control->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    });
    // The same member early-bound, through the interface's function table.
    ILumivex* early = nullptr;
    if (FAILED(control->QueryInterface(IID_ILumivex, reinterpret_cast<void**>(&early)))) return;
    const double direct = NanosecondsPerCall([&] { early->AdjustBrightness(1.0, 10); });
    early->Release();
    std::printf("measure: GetIDsOfNames(DrawMovObject) %.0f ns; AdjustBrightness on 2 x 2: "
                "late-bound %.0f ns, early-bound %.0f ns, difference %.0f ns\n",
                lookup, invoke, direct, invoke - direct);
}

}  // namespace

int main(int argc, char** argv) {
    std::wstring input, output = L"lumivex_result.png";
    bool measure = false;
    std::vector<std::string> chain;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--in" && i + 1 < argc) {
            input = Widen(argv[++i]);
        } else if (a == "--out" && i + 1 < argc) {
            output = Widen(argv[++i]);
        } else if (a == "--measure") {
            measure = true;
        } else {
            chain.push_back(a);
        }
    }
    if (chain.empty()) chain.assign(std::begin(kDefaultChain), std::end(kDefaultChain));

    const char* bits = sizeof(void*) == 8 ? "64-bit" : "32-bit";
    CoInitialize(nullptr);
    GdiplusStartupInput startup;
    ULONG_PTR token = 0;
    int failures = 0;
    if (GdiplusStartup(&token, &startup, nullptr) != Ok) {
        std::printf("%s host: GDI+ did not start\n", bits);
        return 1;
    }
    CLSID clsid;
    IDispatch* control = nullptr;
    HRESULT hr = CLSIDFromProgID(L"ZorvelLumivex.Lumivex", &clsid);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&control));
    if (FAILED(hr)) {
        std::printf("%s host: cannot create ZorvelLumivex.Lumivex (hr 0x%08lx); register the DLL "
                    "with regsvr32 first\n", bits, static_cast<unsigned long>(hr));
        GdiplusShutdown(token);
        CoUninitialize();
        return 1;
    }
    if (input.empty()) {
        const size_t slash = output.find_last_of(L"\\/");
        input = slash == std::wstring::npos ? L"" : output.substr(0, slash + 1);
        input += L"lumivex_sample.png";
        if (!MakeSamplePicture(input)) ++failures;
    }
    SAFEARRAY* frame = LoadPicture(input);
    if (!frame) {
        std::printf("%s host: cannot load %ls\n", bits, input.c_str());
        ++failures;
    } else {
        std::printf("%s host: %ls, %lu x %lu\n", bits, input.c_str(),
                    frame->rgsabound[1].cElements, frame->rgsabound[0].cElements);
        hr = CallWithArray(control, L"SetSafeArray", &frame);
        std::printf("  SetSafeArray -> 0x%08lx %s\n", static_cast<unsigned long>(hr), Outcome(hr));
        if (hr != S_OK) ++failures;
        SafeArrayDestroy(frame);

        IDispatch* font = MakeFont();
        for (const std::string& call : chain) {
            std::string name;
            std::vector<std::string> texts = SplitCall(call, &name);
            std::vector<VARIANT> args;
            for (const std::string& t : texts) args.push_back(ParseArgument(t, font));
            UINT argError = 0;
            const double start = Seconds();
            hr = CallByName(control, Widen(name), args, &argError);
            const double us = (Seconds() - start) * 1e6;
            std::printf("  %s -> 0x%08lx %s, %.1f us", call.c_str(), static_cast<unsigned long>(hr),
                        Outcome(hr), us);
            if (hr == DISP_E_TYPEMISMATCH && argError < args.size())
                std::printf(" (parameter %u)", unsigned(args.size() - argError));
            std::printf("\n");
            if (FAILED(hr)) ++failures;
            for (VARIANT& v : args) VariantClear(&v);
        }
        if (font) font->Release();

        SAFEARRAY* result = nullptr;
        hr = CallWithArray(control, L"GetSafeArray", &result);
        const bool saved = hr == S_OK && result && SavePng(result, output);
        std::printf("  GetSafeArray -> 0x%08lx %s; %ls %s\n", static_cast<unsigned long>(hr),
                    Outcome(hr), output.c_str(), saved ? "written" : "NOT WRITTEN");
        if (!saved) ++failures;
        if (result) SafeArrayDestroy(result);
        if (measure) Measure(control);
    }
    control->Release();
    GdiplusShutdown(token);
    CoUninitialize();
    return failures == 0 ? 0 : 1;
}
