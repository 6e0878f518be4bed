#include "platform/windows/registry.h"

#include <cstring>
#include <memory>

namespace tarvel {

std::wstring RegistryData::text() const {
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

Result<std::optional<RegistryData>> RegistryValue::read() const {
    HKEY opened = nullptr;
    LSTATUS status = RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened);
    const std::unique_ptr<HKEY__, decltype(&RegCloseKey)> owner(opened, &RegCloseKey);
    RegistryData data{};
    if (status == ERROR_SUCCESS) {
        do {
            DWORD size = data.bytes.size();
            status = RegQueryValueExW(opened, name.c_str(), nullptr, &data.type,
                                      reinterpret_cast<BYTE*>(data.bytes.data()), &size);
            data.bytes.resize(size);
        } while (status == ERROR_MORE_DATA);
    }
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS) return system_failure(status);
    return data;
}

Result<std::optional<std::string>> RegistryValue::read_bytes() const {
    return TRY(read()).transform([](RegistryData data) { return std::move(data.bytes); });
}

Result<std::optional<std::wstring>> RegistryValue::read_text() const {
    return TRY(read()).transform(&RegistryData::text);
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
