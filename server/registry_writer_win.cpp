#include "server/registry_writer_win.h"

#include <vector>

namespace lvx {
namespace {

using regscript::KeyMark;
using regscript::Node;

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

HKEY RootHandle(regscript::Root root) {
    switch (root) {
        case regscript::Root::ClassesRoot: return HKEY_CLASSES_ROOT;
        case regscript::Root::CurrentUser: return HKEY_CURRENT_USER;
        case regscript::Root::LocalMachine: return HKEY_LOCAL_MACHINE;
        case regscript::Root::Users: return HKEY_USERS;
        case regscript::Root::CurrentConfig: return HKEY_CURRENT_CONFIG;
    }
    return nullptr;
}

class KeyHandle {
public:
    KeyHandle() = default;
    ~KeyHandle() {
        if (key_) RegCloseKey(key_);
    }
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;
    HKEY get() const { return key_; }
    HKEY* out() { return &key_; }

private:
    HKEY key_ = nullptr;
};

HRESULT FromStatus(LSTATUS status) {
    return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(status));
}

bool IsMissing(LSTATUS status) {
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}

HRESULT SetString(HKEY key, const std::string& name, const std::string& data) {
    const std::wstring value = Wide(data);
    const std::wstring valueName = Wide(name);
    return FromStatus(RegSetValueExW(key, name.empty() ? nullptr : valueName.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

HRESULT WriteItems(HKEY parent, const std::vector<Node>& items);

HRESULT WriteKey(HKEY parent, const Node& node) {
    const std::wstring name = Wide(node.name);
    if (node.mark == KeyMark::ForceRemove) {
        const LSTATUS status = RegDeleteTreeW(parent, name.c_str());
        if (status != ERROR_SUCCESS && !IsMissing(status)) return FromStatus(status);
    }
    KeyHandle key;
    HRESULT hr = FromStatus(RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0,
                                            KEY_READ | KEY_WRITE, nullptr, key.out(), nullptr));
    if (SUCCEEDED(hr) && node.hasData) hr = SetString(key.get(), std::string(), node.data);
    if (SUCCEEDED(hr)) hr = WriteItems(key.get(), node.children);
    return hr;
}

HRESULT WriteItems(HKEY parent, const std::vector<Node>& items) {
    for (const Node& item : items) {
        const HRESULT hr = item.isValue ? SetString(parent, item.name, item.data)
                                        : WriteKey(parent, item);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT RemoveItems(HKEY parent, const std::vector<Node>& items, KeyRemoval removal);

HRESULT RemoveKey(HKEY parent, const Node& node, KeyRemoval removal) {
    const std::wstring name = Wide(node.name);
    if (node.mark != KeyMark::NoRemove &&
        (removal == KeyRemoval::WholeTree || node.mark == KeyMark::ForceRemove)) {
        const LSTATUS status = RegDeleteTreeW(parent, name.c_str());
        return IsMissing(status) ? S_OK : FromStatus(status);
    }
    KeyHandle key;
    const LSTATUS status = RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WRITE, key.out());
    if (IsMissing(status)) return S_OK;
    HRESULT hr = FromStatus(status);
    if (SUCCEEDED(hr)) hr = RemoveItems(key.get(), node.children, removal);
    if (FAILED(hr) || node.mark == KeyMark::NoRemove) return hr;
    // Its named values went with RemoveItems; the key itself only when empty of keys.
    DWORD subkeys = 0;
    hr = FromStatus(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    if (FAILED(hr) || subkeys != 0) return hr;
    const LSTATUS deleted = RegDeleteKeyW(parent, name.c_str());
    return IsMissing(deleted) ? S_OK : FromStatus(deleted);
}

HRESULT RemoveItems(HKEY parent, const std::vector<Node>& items, KeyRemoval removal) {
    for (const Node& item : items) {
        HRESULT hr = S_OK;
        if (item.isValue) {
            const LSTATUS status = RegDeleteValueW(parent, Wide(item.name).c_str());
            hr = IsMissing(status) ? S_OK : FromStatus(status);
        } else {
            hr = RemoveKey(parent, item, removal);
        }
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // namespace

HRESULT RunRegistryScript(const std::string& text, const regscript::Variables& vars,
                          bool registering, KeyRemoval removal) {
    regscript::Script script;
    if (!regscript::Parse(text, vars, &script, nullptr))
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    for (const regscript::RootKey& root : script.roots) {
        const HKEY handle = RootHandle(root.root);
        const HRESULT hr = registering ? WriteItems(handle, root.children)
                                       : RemoveItems(handle, root.children, removal);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // namespace lvx
