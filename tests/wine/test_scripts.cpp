// Script clients: VBScript and JScript run by cscript of this program's own
// architecture. tests/run registers the control (registering it again here
// would race with the tests that create it); the frame source is ours.
// cscript reports no script errors, so each script checks itself
// and prints a final line; its exit code counts the failed checks.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// A path of the build as Windows programs under Wine see it.
std::wstring WindowsPath(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* p = unixPath; *p; ++p) path += *p == '/' ? L'\\' : wchar_t(*p);
    return path;
}

// Registers the in-process server at `path` the way regsvr32 does.
HRESULT Register(const std::wstring& path) {
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) return HRESULT_FROM_WIN32(GetLastError());
    auto entry = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    const HRESULT hr = entry ? entry() : E_NOINTERFACE;
    FreeLibrary(module);
    return hr;
}

struct ScriptRun {
    DWORD exitCode = ~0u;
    std::string output;
};

ScriptRun RunScript(const std::wstring& script) {
    ScriptRun run;
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    // A 32-bit process under WoW64 names the 32-bit system directory itself.
    wchar_t system[MAX_PATH];
    if (sizeof(void*) == 8 || !GetSystemWow64DirectoryW(system, MAX_PATH))
        GetSystemDirectoryW(system, MAX_PATH);
    std::wstring command =
        L"\"" + std::wstring(system) + L"\\cscript.exe\" //nologo \"" + script + L"\"";
    PROCESS_INFORMATION pi = {};
    const BOOL started =
        CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(readEnd, buffer, sizeof(buffer), &n, nullptr) && n)
            run.output.append(buffer, n);
        WaitForSingleObject(pi.hProcess, 60000);
        GetExitCodeProcess(pi.hProcess, &run.exitCode);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(readEnd);
    return run;
}

class Scripts : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(Register(WindowsPath(LUMIVEX_FRAME_SOURCE_DLL)), S_OK);
    }
};

TEST_P(Scripts, CheckThemselves) {
    const std::string name = GetParam();
    const ScriptRun run =
        RunScript(WindowsPath((std::string(LUMIVEX_SCRIPT_DIR) + "/" + name).c_str()));
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    // The script host ran in this program's architecture.
    EXPECT_NE(run.output.find(sizeof(void*) == 8 ? "bits 64" : "bits 32"), std::string::npos)
        << run.output;
    // The sentinel is the last line: a script that stopped early never prints it.
    const size_t last = run.output.find_last_not_of("\r\n");
    const size_t start = run.output.find_last_of('\n', last) + 1;
    EXPECT_EQ(run.output.substr(start, last == std::string::npos ? 0 : last + 1 - start),
              "SCRIPT PASSED")
        << run.output;
}

INSTANTIATE_TEST_SUITE_P(Clients, Scripts, ::testing::Values("control.vbs", "control.js"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[8] == 'v' ? "VBScript" : "JScript");
                         });

}  // namespace
