// The DLL's exports called directly: the class object, its creation of
// controls and the lock count that DllCanUnloadNow answers from. Nothing in
// this program goes through CoCreateInstance, so the counts are the tests' own.
#include <string>

#include "core/owners.h"
#include "wine/test_com_support.h"

namespace {

using com_testing::ApartmentTest;
using com_testing::LoadedServer;
using lvx::ComPtr;

class ModuleTest : public ApartmentTest {
protected:
    void SetUp() override {
        ApartmentTest::SetUp();
        ASSERT_TRUE(server.complete())
            << "cannot load " << testing::PrintToString(LUMIVEX_DLL_PATH);
        ASSERT_EQ(server.canUnloadNow(), S_OK) << "a test left something alive";
    }
    void TearDown() override {
        EXPECT_EQ(server.canUnloadNow(), S_OK) << "a test left something alive";
        ApartmentTest::TearDown();
    }
    HRESULT Factory(ComPtr<IClassFactory>* factory) {
        return server.getClassObject(CLSID_Lumivex, IID_IClassFactory, factory->outVoid());
    }
    LoadedServer server;
};

TEST_F(ModuleTest, OneClassObjectForItsClassOnly) {
    void* p = reinterpret_cast<void*>(uintptr_t{1});
    EXPECT_EQ(server.getClassObject(IID_ILumivex, IID_IClassFactory, &p),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    p = reinterpret_cast<void*>(uintptr_t{1});
    EXPECT_EQ(server.getClassObject(GUID_NULL, IID_IUnknown, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(server.getClassObject(CLSID_Lumivex, IID_IClassFactory, nullptr), E_POINTER);
    p = reinterpret_cast<void*>(uintptr_t{1});
    EXPECT_EQ(server.getClassObject(CLSID_Lumivex, IID_IPersist, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);

    ComPtr<IClassFactory> first, second;
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(Factory(&first), S_OK);
    ASSERT_EQ(Factory(&second), S_OK);
    EXPECT_EQ(first.get(), second.get());
    ASSERT_EQ(server.getClassObject(CLSID_Lumivex, IID_IUnknown, unknown.outVoid()), S_OK);
    EXPECT_EQ(static_cast<void*>(unknown.get()), static_cast<void*>(first.get()));
}

TEST_F(ModuleTest, CreateInstanceAnswers) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(Factory(&factory), S_OK);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ILumivex, nullptr), E_POINTER);
    void* p = reinterpret_cast<void*>(uintptr_t{1});
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPersist, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    ComPtr<IProvideClassInfo> classInfo;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IProvideClassInfo, classInfo.outVoid()), S_OK);
    ComPtr<ILumivex> control;
    ASSERT_EQ(classInfo->QueryInterface(IID_ILumivex, control.outVoid()), S_OK);
    VARIANT_BOOL mask = 7;
    EXPECT_EQ(control->get_UseMask(&mask), S_OK);
    EXPECT_EQ(mask, VARIANT_FALSE);
    // The control refused IPersist and went at once; the factory's hold remains.
    factory.reset();
    classInfo.reset();
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);
    control.reset();
}

// S_FALSE exactly while a control, a server lock or a client's reference to
// the class object lives.
TEST_F(ModuleTest, UnloadOnlyWhenNothingHoldsTheModule) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(Factory(&factory), S_OK);
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);
    IClassFactory* raw = factory.get();
    raw->AddRef();
    factory.reset();
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);

    ILumivex* control = nullptr;
    ASSERT_EQ(raw->CreateInstance(nullptr, IID_ILumivex, reinterpret_cast<void**>(&control)), S_OK);
    EXPECT_EQ(raw->LockServer(TRUE), S_OK);
    raw->Release();  // only the control and the lock remain
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);
    EXPECT_EQ(control->Release(), 0u);
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);

    ASSERT_EQ(Factory(&factory), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory.reset();
    EXPECT_EQ(server.canUnloadNow(), S_OK);

    // Two controls, one released: still held.
    ASSERT_EQ(Factory(&factory), S_OK);
    ILumivex* a = nullptr;
    ILumivex* b = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ILumivex, reinterpret_cast<void**>(&a)), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ILumivex, reinterpret_cast<void**>(&b)), S_OK);
    factory.reset();
    EXPECT_NE(a, b);
    a->Release();
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);
    b->Release();
    EXPECT_EQ(server.canUnloadNow(), S_OK);
}

struct ClassObjectRequest {
    LoadedServer* server = nullptr;
    HANDLE start = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = E_FAIL;
};

DWORD WINAPI RequestClassObject(void* p) {
    auto* r = static_cast<ClassObjectRequest*>(p);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    WaitForSingleObject(r->start, INFINITE);
    r->hr = r->server->getClassObject(CLSID_Lumivex, IID_IClassFactory,
                                      reinterpret_cast<void**>(&r->factory));
    CoUninitialize();
    return 0;
}

// Threads of other apartments asking for the class object at once all get
// the one object, and their references all count.
TEST_F(ModuleTest, ClassObjectIsMadeOnceAcrossThreads) {
    constexpr int kThreads = 8;
    ClassObjectRequest requests[kThreads];
    HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        requests[i].server = &server;
        requests[i].start = start;
        threads[i] = CreateThread(nullptr, 0, RequestClassObject, &requests[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    SetEvent(start);
    WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (int i = 0; i < kThreads; ++i) {
        CloseHandle(threads[i]);
        EXPECT_EQ(requests[i].hr, S_OK);
        EXPECT_EQ(requests[i].factory, requests[0].factory);
    }
    CloseHandle(start);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(server.canUnloadNow(), S_FALSE);
        ASSERT_NE(requests[i].factory, nullptr);
        EXPECT_EQ(requests[i].factory->Release(), ULONG(kThreads - i));
    }
}

// An outer object of the simplest kind: it forwards everything but IUnknown.
class Outer final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (IsEqualIID(riid, IID_IUnknown)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    ULONG refs = 1;
    IUnknown* inner = nullptr;
};

TEST_F(ModuleTest, AggregatedControlHoldsTheModuleUntilItsWrapperGoes) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(Factory(&factory), S_OK);
    Outer outer;
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    factory.reset();
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);
    ILumivex* control = nullptr;
    ASSERT_EQ(outer.QueryInterface(IID_ILumivex, reinterpret_cast<void**>(&control)), S_OK);
    control->Release();
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);
    EXPECT_EQ(outer.inner->Release(), 0u);
}

// The module's name, bitmap and AppID script, loaded as resources.
TEST_F(ModuleTest, Resources) {
    wchar_t name[64] = {};
    EXPECT_EQ(LoadStringW(server.module, 100, name, 64), 13);
    EXPECT_STREQ(name, L"ZorvelLumivex");

    HRSRC bitmap = FindResourceW(server.module, MAKEINTRESOURCEW(102), MAKEINTRESOURCEW(2));
    ASSERT_NE(bitmap, nullptr);
    const auto* header =
        static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(server.module, bitmap)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, 16);
    EXPECT_EQ(header->biHeight, 16);
    EXPECT_EQ(header->biBitCount, 4);

    HRSRC script = FindResourceW(server.module, MAKEINTRESOURCEW(101), L"REGISTRY");
    ASSERT_NE(script, nullptr);
    const std::string text(
        static_cast<const char*>(LockResource(LoadResource(server.module, script))),
        SizeofResource(server.module, script));
    EXPECT_EQ(text.rfind("HKCR\r\n{\r\n\tNoRemove AppID\r\n\t{\r\n\t\t'%APPID%'", 0), 0u)
        << text;
    EXPECT_NE(FindResourceW(server.module, MAKEINTRESOURCEW(1), L"TYPELIB"), nullptr);
}

}  // namespace
