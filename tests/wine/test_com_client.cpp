// A COM client of the registered server: creation by ProgID, early-bound
// calls through the interface header, the control's interfaces, its class
// information and aggregation in an outer object.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Lumivex.h"
#include "core/owners.h"
#include "wine/test_com_support.h"

namespace {

using com_testing::ApartmentTest;
using lvx::ComPtr;

class ComClientTest : public ApartmentTest {
protected:
    void Create(ComPtr<ILumivex>* control) {
        EXPECT_EQ(CoCreateInstance(CLSID_Lumivex, nullptr, CLSCTX_INPROC_SERVER, IID_ILumivex,
                                   control->outVoid()),
                  S_OK);
    }
};

TEST_F(ComClientTest, CreatesByEitherProgId) {
    for (const wchar_t* progId : {L"ZorvelLumivex.Lumivex", L"ZorvelLumivex.Lumivex.1"}) {
        SCOPED_TRACE(testing::Message() << "ProgID " << static_cast<const void*>(progId));
        CLSID clsid = {};
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_Lumivex));
        ComPtr<ILumivex> control;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ILumivex,
                                   control.outVoid()),
                  S_OK);
        ASSERT_TRUE(control);
        long color = -1;
        EXPECT_EQ(control->get_BackColor(&color), S_OK);
        EXPECT_EQ(color, 0);
    }
}

TEST_F(ComClientTest, EarlyBoundFrameRoundTripAndOperations) {
    ComPtr<ILumivex> control;
    Create(&control);
    ASSERT_TRUE(control);
    const int w = 7, h = 5;
    SAFEARRAYBOUND bounds[3] = {{4, 0}, {w, 0}, {h, 0}};
    lvx::SafeArrayOwner frame(SafeArrayCreate(VT_UI1, 3, bounds));
    auto* bytes = static_cast<uint8_t*>(frame.get()->pvData);
    for (int i = 0; i < 4 * w * h; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> original(bytes, bytes + 4 * w * h);

    SAFEARRAY* in = frame.get();
    ASSERT_EQ(control->SetSafeArray(&in), S_OK);
    EXPECT_EQ(control->AdjustInvert(1.0), S_OK);
    EXPECT_EQ(control->put_UseMask(VARIANT_TRUE), S_OK);
    VARIANT_BOOL mask = 0;
    EXPECT_EQ(control->get_UseMask(&mask), S_OK);
    EXPECT_EQ(mask, VARIANT_TRUE);
    EXPECT_EQ(control->put_BackColor(0x123456), S_OK);
    long color = 0;
    EXPECT_EQ(control->get_BackColor(&color), S_OK);
    EXPECT_EQ(color, 0x123456);

    SAFEARRAY* outRaw = nullptr;
    ASSERT_EQ(control->GetSafeArray(&outRaw), S_OK);
    lvx::SafeArrayOwner out(outRaw);
    ASSERT_EQ(SafeArrayGetDim(out.get()), 3u);
    const auto* result = static_cast<const uint8_t*>(out.get()->pvData);
    for (int i = 0; i < 4 * w * h; ++i) {
        const uint8_t expected =
            (i % 4 == 3) ? original[i] : static_cast<uint8_t>(255 - original[i]);
        ASSERT_EQ(result[i], expected) << "byte " << i;
    }
    // The caller's array was copied, not bound.
    EXPECT_EQ(std::memcmp(bytes, original.data(), original.size()), 0);
}

TEST_F(ComClientTest, AnswersItsInterfacesOnly) {
    ComPtr<ILumivex> control;
    Create(&control);
    ASSERT_TRUE(control);
    ComPtr<IUnknown> unknown;
    ComPtr<IDispatch> dispatch;
    ComPtr<IProvideClassInfo> classInfo;
    ASSERT_EQ(control->QueryInterface(IID_IUnknown, unknown.outVoid()), S_OK);
    ASSERT_EQ(control->QueryInterface(IID_IDispatch, dispatch.outVoid()), S_OK);
    ASSERT_EQ(control->QueryInterface(IID_IProvideClassInfo, classInfo.outVoid()), S_OK);
    EXPECT_EQ(static_cast<void*>(unknown.get()), static_cast<void*>(control.get()));
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(control.get()));
    EXPECT_NE(static_cast<void*>(classInfo.get()), static_cast<void*>(control.get()));
    // The second table answers with the same identity.
    ComPtr<IUnknown> again;
    ASSERT_EQ(classInfo->QueryInterface(IID_IUnknown, again.outVoid()), S_OK);
    EXPECT_EQ(again.get(), unknown.get());

    for (REFIID iid : {IID_IPersist, IID_IClassFactory, IID_ITypeInfo, IID_IProvideClassInfo2}) {
        void* p = reinterpret_cast<void*>(uintptr_t{1});
        EXPECT_EQ(control->QueryInterface(iid, &p), E_NOINTERFACE);
        EXPECT_EQ(p, nullptr);
    }
    EXPECT_EQ(control->QueryInterface(IID_ILumivex, nullptr), E_POINTER);

    // Held by `control`, `unknown`, `dispatch`, `classInfo` and `again`.
    EXPECT_EQ(control->AddRef(), 6u);
    EXPECT_EQ(classInfo->Release(), 5u);
}

TEST_F(ComClientTest, ClassInfoDescribesTheCoclass) {
    ComPtr<ILumivex> control;
    Create(&control);
    ASSERT_TRUE(control);
    ComPtr<IProvideClassInfo> provider;
    ASSERT_EQ(control->QueryInterface(IID_IProvideClassInfo, provider.outVoid()), S_OK);
    EXPECT_EQ(provider->GetClassInfo(nullptr), E_POINTER);
    // Twice: the second answer comes from the kept type information.
    for (int round = 0; round < 2; ++round) {
        ComPtr<ITypeInfo> info;
        ASSERT_EQ(provider->GetClassInfo(info.out()), S_OK);
        ASSERT_TRUE(info);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_TRUE(IsEqualGUID(attr->guid, CLSID_Lumivex));
        EXPECT_EQ(attr->typekind, TKIND_COCLASS);
        info->ReleaseTypeAttr(attr);
        ComPtr<ITypeInfo2> extended;
        EXPECT_EQ(info->QueryInterface(IID_ITypeInfo2, extended.outVoid()), S_OK);
    }
}

// GetClassInfo loads the registered library: with this process's HKCR
// redirected to an empty key there is none, and the load's error comes back.
// A control linked into this program keeps class information of its own.
TEST_F(ComClientTest, ClassInfoNeedsTheRegisteredLibrary) {
    HKEY empty = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\LumivexTests\\NoClasses", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &empty, nullptr),
              ERROR_SUCCESS);
    auto* control = new CLumivex();
    control->AddRef();
    ComPtr<IProvideClassInfo> provider;
    ASSERT_EQ(control->QueryInterface(IID_IProvideClassInfo, provider.outVoid()), S_OK);

    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, empty), ERROR_SUCCESS);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(uintptr_t{1});
    const HRESULT unregistered = provider->GetClassInfo(&info);
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(empty);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\LumivexTests");
    EXPECT_EQ(unregistered, TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(info, nullptr);

    // A failed load is not kept: with the library registered it is found.
    ComPtr<ITypeInfo> found;
    EXPECT_EQ(provider->GetClassInfo(found.out()), S_OK);
    EXPECT_TRUE(found);
    provider.reset();
    EXPECT_EQ(control->Release(), 0u);
}

// An outer object that aggregates the control and counts its references.
class Outer final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (IsEqualIID(riid, IID_IUnknown)) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        if (inner) return inner->QueryInterface(riid, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }  // lives on the stack

    ULONG refs = 1;
    IUnknown* inner = nullptr;
};

TEST_F(ComClientTest, AggregatedControlCountsOnTheOuterObject) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_Lumivex, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.outVoid()),
              S_OK);
    Outer outer;
    void* refused = reinterpret_cast<void*>(uintptr_t{1});
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, &refused), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(factory->CreateInstance(&outer, IID_ILumivex, &refused), CLASS_E_NOAGGREGATION);

    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    ASSERT_NE(outer.inner, nullptr);
    EXPECT_EQ(outer.refs, 1u);
    // The wrapper's own IUnknown answers IUnknown with itself.
    IUnknown* self = nullptr;
    ASSERT_EQ(outer.inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)), S_OK);
    EXPECT_EQ(self, outer.inner);
    EXPECT_EQ(self->Release(), 1u);

    ILumivex* control = nullptr;
    ASSERT_EQ(outer.QueryInterface(IID_ILumivex, reinterpret_cast<void**>(&control)), S_OK);
    EXPECT_EQ(outer.refs, 2u);
    EXPECT_EQ(control->AddRef(), 3u);
    EXPECT_EQ(control->Release(), 2u);
    // Asked through either table, the control answers for the outer object.
    IUnknown* identity = nullptr;
    ASSERT_EQ(control->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    identity->Release();
    IProvideClassInfo* classInfo = nullptr;
    ASSERT_EQ(control->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&classInfo)),
              S_OK);
    EXPECT_EQ(outer.refs, 3u);
    ASSERT_EQ(classInfo->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    identity->Release();
    classInfo->Release();
    void* none = reinterpret_cast<void*>(uintptr_t{1});
    EXPECT_EQ(outer.QueryInterface(IID_IPersist, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    // The embedded control works.
    EXPECT_EQ(control->put_BackColor(0x00FF00), S_OK);
    long color = 0;
    EXPECT_EQ(control->get_BackColor(&color), S_OK);
    EXPECT_EQ(color, 0x00FF00);
    control->Release();
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(outer.inner->Release(), 0u);
}

// Creation and release of a control, as a host does it for every clip.
TEST_F(ComClientTest, CreationAndReleaseTime) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_Lumivex, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.outVoid()),
              S_OK);
    const int rounds = 200;
    double best = 1e9, total = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ILumivex* control = nullptr;
        ASSERT_EQ(
            factory->CreateInstance(nullptr, IID_ILumivex, reinterpret_cast<void**>(&control)),
            S_OK);
        control->Release();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        best = ms < best ? ms : best;
        total += ms;
    }
    std::printf("control creation and release: %.3f ms mean, %.3f ms best\n", total / rounds, best);
    EXPECT_LT(best, 1.0);
}

}  // namespace
