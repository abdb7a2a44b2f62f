// What the COM tests share: an apartment per test, the DLL loaded by path
// with its exports, and GUIDs as registry text.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

#include "lumivex_interface.h"
#include "lumivex_test_paths.h"

namespace com_testing {

// A single-threaded apartment for the length of one test.
class ApartmentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};

// Lumivex.dll loaded by its path, with its exports.
struct LoadedServer {
    using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    using NoArgFn = HRESULT(STDAPICALLTYPE*)();

    HMODULE module = LoadLibraryW(LUMIVEX_DLL_PATH);
    GetClassObjectFn getClassObject =
        reinterpret_cast<GetClassObjectFn>(Export("DllGetClassObject"));
    NoArgFn canUnloadNow = reinterpret_cast<NoArgFn>(Export("DllCanUnloadNow"));
    NoArgFn registerServer = reinterpret_cast<NoArgFn>(Export("DllRegisterServer"));
    NoArgFn unregisterServer = reinterpret_cast<NoArgFn>(Export("DllUnregisterServer"));

    LoadedServer() = default;
    ~LoadedServer() {
        if (module) FreeLibrary(module);
    }
    LoadedServer(const LoadedServer&) = delete;
    LoadedServer& operator=(const LoadedServer&) = delete;

    bool complete() const {
        return getClassObject && canUnloadNow && registerServer && unregisterServer;
    }
    // The DLL's path as the loader has it.
    std::wstring path() const {
        wchar_t buffer[MAX_PATH] = {};
        GetModuleFileNameW(module, buffer, MAX_PATH);
        return buffer;
    }

private:
    void* Export(const char* name) const {
        return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
    }
};

inline std::wstring GuidText(REFGUID guid) {
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

}  // namespace com_testing
