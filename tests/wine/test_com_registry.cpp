// Registration of the DLL in this prefix: the entries DllRegisterServer
// writes, in this architecture's registry view and as the other one sees
// them, a second registration, and what DllUnregisterServer leaves. Runs
// alone (it unregisters the class for a moment) and registers again at the end.
#include <string>
#include <vector>

#include "wine/test_com_support.h"

namespace {

using com_testing::ApartmentTest;
using com_testing::GuidText;
using com_testing::LoadedServer;

const bool kIs64 = sizeof(void*) == 8;
const REGSAM kOwnView = 0;
const REGSAM kOtherView = kIs64 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;

bool KeyExists(const std::wstring& path, REGSAM view = kOwnView) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

DWORD SubkeyCount(const std::wstring& path) {
    HKEY key = nullptr;
    DWORD count = ~0u;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr);
        RegCloseKey(key);
    }
    return count;
}

// The string value (nullptr: the default value); false when there is none.
bool ReadString(const std::wstring& path, const wchar_t* name, std::wstring* data,
                REGSAM view = kOwnView) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    DWORD type = 0;
    const LSTATUS status =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return false;
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << "every value is a string";
    *data = buffer;
    return true;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

class RegistryTest : public ApartmentTest {
protected:
    void SetUp() override {
        ApartmentTest::SetUp();
        ASSERT_TRUE(server.complete());
        module = server.path();
        folder = module.substr(0, module.find_last_of(L'\\'));
    }

    // Every entry of the class and AppID scripts and the type library's own.
    void ExpectRegistered() {
        const struct { std::wstring key; const wchar_t* name; std::wstring data; } entries[] = {
            {L"ZorvelLumivex.Lumivex.1", nullptr, L"Lumivex Object"},
            {L"ZorvelLumivex.Lumivex.1\\CLSID", nullptr, clsid},
            {L"ZorvelLumivex.Lumivex", nullptr, L"Lumivex Object"},
            {L"ZorvelLumivex.Lumivex\\CLSID", nullptr, clsid},
            {L"ZorvelLumivex.Lumivex\\CurVer", nullptr, L"ZorvelLumivex.Lumivex.1"},
            {classKey, nullptr, L"Lumivex Object"},
            {classKey + L"\\ProgID", nullptr, L"ZorvelLumivex.Lumivex.1"},
            {classKey + L"\\VersionIndependentProgID", nullptr, L"ZorvelLumivex.Lumivex"},
            {classKey + L"\\InprocServer32", nullptr, module},
            {classKey + L"\\InprocServer32", L"ThreadingModel", L"apartment"},
            {classKey, L"AppID", appid},
            {classKey + L"\\TypeLib", nullptr, libid},
            {L"AppID\\" + appid, nullptr, L"ZorvelLumivex"},
            {L"AppID\\ZorvelLumivex.DLL", L"AppID", appid},
            {typeLibKey + L"\\" + (kIs64 ? L"win64" : L"win32"), nullptr, module},
            {L"TypeLib\\" + libid + L"\\1.0\\HELPDIR", nullptr, folder},
        };
        for (const auto& e : entries) {
            SCOPED_TRACE(testing::Message()
                         << "HKCR\\" << testing::PrintToString(e.key) << " "
                         << testing::PrintToString(e.name ? e.name : L"(default)"));
            std::wstring data;
            ASSERT_TRUE(ReadString(e.key, e.name, &data));
            EXPECT_TRUE(SameText(data, e.data)) << testing::PrintToString(data);
        }
        std::wstring none;
        EXPECT_TRUE(KeyExists(classKey + L"\\Programmable"));
        EXPECT_FALSE(ReadString(classKey + L"\\Programmable", nullptr, &none));
        EXPECT_EQ(SubkeyCount(classKey), 5u);  // ProgID, VersionIndependentProgID,
                                               // Programmable, InprocServer32, TypeLib
        EXPECT_TRUE(KeyExists(L"Interface\\" + GuidText(IID_ILumivex)));
    }

    // The other architecture's DLL (registered by the test run) keeps its
    // class key in its own view whatever this one does.
    void ExpectOtherArchitectureRegistered() {
        std::wstring other;
        ASSERT_TRUE(ReadString(classKey + L"\\InprocServer32", nullptr, &other, kOtherView))
            << "the other architecture's DLL is registered before the tests";
        EXPECT_FALSE(SameText(other, module));
    }

    LoadedServer server;
    std::wstring module, folder;
    const std::wstring clsid = GuidText(CLSID_Lumivex);
    const std::wstring appid = GuidText(LIBID_ZorvelLumivex);
    const std::wstring libid = appid;
    const std::wstring classKey = L"CLSID\\" + clsid;
    const std::wstring typeLibKey = L"TypeLib\\" + libid + L"\\1.0\\409";
};

TEST_F(RegistryTest, RegisterAgainThenUnregister) {
    ASSERT_EQ(server.registerServer(), S_OK);
    ExpectRegistered();
    ExpectOtherArchitectureRegistered();

    // A subkey added under the class key is gone after registering again.
    HKEY leftover = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, (classKey + L"\\Leftover\\Deeper").c_str(), 0,
                              nullptr, 0, KEY_WRITE, nullptr, &leftover, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(leftover);
    ASSERT_TRUE(KeyExists(classKey + L"\\Leftover"));
    ASSERT_EQ(server.registerServer(), S_OK);
    EXPECT_FALSE(KeyExists(classKey + L"\\Leftover"));
    ExpectRegistered();

    ASSERT_EQ(server.unregisterServer(), S_OK);
    for (const std::wstring& key :
         {std::wstring(L"ZorvelLumivex.Lumivex.1"), std::wstring(L"ZorvelLumivex.Lumivex"),
          classKey,
          L"AppID\\" + appid, std::wstring(L"AppID\\ZorvelLumivex.DLL"),
          typeLibKey + (kIs64 ? L"\\win64" : L"\\win32")}) {
        EXPECT_FALSE(KeyExists(key)) << testing::PrintToString(key);
    }
    EXPECT_TRUE(KeyExists(L"CLSID"));
    EXPECT_TRUE(KeyExists(L"AppID"));
    // The other architecture's class key stays.
    ExpectOtherArchitectureRegistered();

    // Back as the other tests expect it.
    ASSERT_EQ(server.registerServer(), S_OK);
    ExpectRegistered();
}

// Unregistering takes the class entries with everything beneath them, while
// an AppID key goes only once no subkey is left under it (its values go).
TEST_F(RegistryTest, UnregisterRemovesClassTreesAndEmptyAppIdKeys) {
    ASSERT_EQ(server.registerServer(), S_OK);
    const std::wstring appidDll = L"AppID\\ZorvelLumivex.DLL";
    for (const std::wstring& key :
         {std::wstring(L"ZorvelLumivex.Lumivex\\Foreign"), appidDll + L"\\Foreign"}) {
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &created, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(created);
    }
    ASSERT_EQ(server.unregisterServer(), S_OK);
    EXPECT_FALSE(KeyExists(L"ZorvelLumivex.Lumivex"));
    EXPECT_TRUE(KeyExists(appidDll + L"\\Foreign"));
    std::wstring value;
    EXPECT_FALSE(ReadString(appidDll, L"AppID", &value));
    EXPECT_FALSE(KeyExists(L"AppID\\" + appid));

    EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, appidDll.c_str()), ERROR_SUCCESS);
    ASSERT_EQ(server.registerServer(), S_OK);
    ExpectRegistered();
}

}  // namespace
