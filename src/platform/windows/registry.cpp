#include "platform/windows/registry.h"

#include <cstring>
#include <memory>

namespace tarvel {

Result<std::optional<std::string>> RegistryValue::read_bytes() const {
    HKEY opened = nullptr;
    LSTATUS status = RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened);
    const std::unique_ptr<HKEY__, decltype(&RegCloseKey)> owner(opened, &RegCloseKey);
    std::string bytes;
    if (status == ERROR_SUCCESS) {
        do {
            DWORD size = bytes.size();
            status =
                RegQueryValueExW(opened, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &size);
            bytes.resize(size);
        } while (status == ERROR_MORE_DATA);
    }
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS) return system_failure(status);
    return bytes;
}

Result<std::optional<std::wstring>> RegistryValue::read_text() const {
    const auto bytes = TRY(read_bytes());
    if (!bytes) return std::nullopt;
    std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

Result<void> RegistryValue::write_bytes(std::string_view bytes, DWORD type) const {
    const LSTATUS status = RegSetKeyValueW(root, key.c_str(), name.c_str(), type, bytes.data(), bytes.size());
    if (status != ERROR_SUCCESS) return system_failure(status);
    return {};
}

Result<void> RegistryValue::write_text(const std::wstring& text) const {
    return write_bytes({reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)}, REG_SZ);
}

Result<void> RegistryValue::remove() const {
    const LSTATUS status = RegDeleteKeyValueW(root, key.c_str(), name.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return system_failure(status);
    return {};
}

}  // namespace tarvel
