#include "server/registration.h"

#include <oleauto.h>
#include <shellapi.h>

#include <string>

#include "lumivex_interface.h"
#include "server/module.h"
#include "server/registry_writer_win.h"

namespace lvx {
namespace {

constexpr int kAppIdScriptResource = 101;

// The control's class entries, run through the same registrar as the AppID
// script. The CLSID is the coclass's (interface/Lumivex.idl).
constexpr char kClassScript[] =
    "HKCR\n"
    "{\n"
    "\tZorvelLumivex.Lumivex.1 = s '%FriendlyName%'\n"
    "\t{\n"
    "\t\tCLSID = s '{81E4C81A-065E-448A-A59F-58004129B494}'\n"
    "\t}\n"
    "\tZorvelLumivex.Lumivex = s '%FriendlyName%'\n"
    "\t{\n"
    "\t\tCLSID = s '{81E4C81A-065E-448A-A59F-58004129B494}'\n"
    "\t\tCurVer = s 'ZorvelLumivex.Lumivex.1'\n"
    "\t}\n"
    "\tNoRemove CLSID\n"
    "\t{\n"
    "\t\tForceRemove {81E4C81A-065E-448A-A59F-58004129B494} = s '%FriendlyName%'\n"
    "\t\t{\n"
    "\t\t\tProgID = s 'ZorvelLumivex.Lumivex.1'\n"
    "\t\t\tVersionIndependentProgID = s 'ZorvelLumivex.Lumivex'\n"
    "\t\t\tForceRemove Programmable\n"
    "\t\t\t%MODULETYPE% = s '%Module%'\n"
    "\t\t\t{\n"
    "\t\t\t\tval ThreadingModel = s 'apartment'\n"
    "\t\t\t}\n"
    "\t\t\tval AppID = s '%APPID%'\n"
    "\t\t\tTypeLib = s '%MODULEGUID%'\n"
    "\t\t}\n"
    "\t}\n"
    "}\n";

std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

std::string GuidText(REFGUID guid) {
    wchar_t text[40];
    StringFromGUID2(guid, text, 40);
    return Utf8(text);
}

// The module's full path, at most MAX_PATH - 1 characters.
HRESULT ModulePath(std::wstring* path) {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(ThisModule(), buffer, MAX_PATH);
    if (n == 0) return HRESULT_FROM_WIN32(GetLastError());
    if (n >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    path->assign(buffer, n);
    return S_OK;
}

// Whether the shell's file-type query calls the file a program (it never
// does for this DLL, which then registers as an in-process server). The shell
// is loaded only for registration, so that hosts creating the control do not
// load it.
bool IsProgram(const std::wstring& path) {
    using FileInfoFn = DWORD_PTR(WINAPI*)(LPCWSTR, DWORD, SHFILEINFOW*, UINT, UINT);
    HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!shell) return false;
    const auto query = reinterpret_cast<FileInfoFn>(
        reinterpret_cast<void*>(GetProcAddress(shell, "SHGetFileInfoW")));
    const bool program = query && query(path.c_str(), 0, nullptr, 0, SHGFI_EXETYPE) != 0;
    FreeLibrary(shell);
    return program;
}

// Module, MODULEGUID, MODULETYPE and APPID (the AppID is the LIBID).
HRESULT CommonVariables(regscript::Variables* vars) {
    std::wstring path;
    const HRESULT hr = ModulePath(&path);
    if (FAILED(hr)) return hr;
    const bool program = IsProgram(path);
    const std::string libid = GuidText(LIBID_ZorvelLumivex);
    *vars = {{"Module", Utf8(path.c_str())},
             {"MODULEGUID", libid},
             {"MODULETYPE", program ? "LocalServer32" : "InprocServer32"},
             {"APPID", libid}};
    return S_OK;
}

HRESULT AppIdScript(std::string* text) {
    const HMODULE module = ThisModule();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kAppIdScriptResource), L"REGISTRY");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return HRESULT_FROM_WIN32(GetLastError());
    text->assign(static_cast<const char*>(data), SizeofResource(module, found));
    return S_OK;
}

// The module's own type library, or failing that the one in the .tlb beside it.
HRESULT LoadModuleTypeLib(std::wstring* path, ITypeLib** library) {
    HRESULT hr = ModulePath(path);
    if (FAILED(hr)) return hr;
    hr = LoadTypeLibEx(path->c_str(), REGKIND_NONE, library);
    if (SUCCEEDED(hr)) return hr;
    const size_t slash = path->find_last_of(L"\\/");
    const size_t dot = path->find_last_of(L'.');
    std::wstring tlb = *path;
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) tlb.erase(dot);
    tlb += L".tlb";
    const HRESULT tlbResult = LoadTypeLibEx(tlb.c_str(), REGKIND_NONE, library);
    if (FAILED(tlbResult)) return hr;
    *path = tlb;
    return S_OK;
}

}  // namespace

HRESULT UpdateAppIdRegistry(bool registering) {
    regscript::Variables vars;
    std::string script;
    HRESULT hr = CommonVariables(&vars);
    if (SUCCEEDED(hr)) hr = AppIdScript(&script);
    if (SUCCEEDED(hr)) hr = RunRegistryScript(script, vars, registering, KeyRemoval::WhenEmpty);
    return hr;
}

HRESULT UpdateLumivexRegistry(bool registering) {
    regscript::Variables vars;
    const HRESULT hr = CommonVariables(&vars);
    if (FAILED(hr)) return hr;
    vars.emplace_back("FriendlyName", "Lumivex Object");
    return RunRegistryScript(kClassScript, vars, registering, KeyRemoval::WholeTree);
}

HRESULT RegisterModuleTypeLib() {
    std::wstring path;
    ITypeLib* library = nullptr;
    HRESULT hr = LoadModuleTypeLib(&path, &library);
    if (FAILED(hr)) return hr;
    std::wstring folder = path.substr(0, path.find_last_of(L"\\/") + 1);
    if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    // RegisterTypeLib takes non-const strings that it does not change.
    hr = RegisterTypeLib(library, &path[0], folder.empty() ? nullptr : &folder[0]);
    library->Release();
    return hr;
}

HRESULT UnregisterModuleTypeLib() {
    std::wstring path;
    ITypeLib* library = nullptr;
    HRESULT hr = LoadModuleTypeLib(&path, &library);
    if (FAILED(hr)) return hr;
    TLIBATTR* attr = nullptr;
    hr = library->GetLibAttr(&attr);
    if (SUCCEEDED(hr)) {
        hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                               attr->syskind);
        library->ReleaseTLibAttr(attr);
    }
    library->Release();
    return hr;
}

}  // namespace lvx
