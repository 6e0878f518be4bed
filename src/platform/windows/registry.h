#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/windows/win32.h"

namespace tarvel {

/// What a value holds, and of which type.
struct RegistryData {
    DWORD type;
    std::string bytes;

    /// The bytes as text, up to its end.
    std::wstring text() const;
};

/// One value of the registry. An empty name is the key's default value.
struct RegistryValue {
    HKEY root;
    std::wstring key;
    std::wstring name;
    /// `KEY_WOW64_32KEY` to read what a 32-bit program has written.
    REGSAM view = 0;

    // Reads answer nullopt when the key or the value is missing.
    Result<std::optional<RegistryData>> read() const;
    Result<std::optional<std::string>> read_bytes() const;
    Result<std::optional<std::wstring>> read_text() const;

    // Writes create the key when it is missing.
    Result<void> write_bytes(std::string_view bytes, DWORD type = REG_BINARY) const;
    Result<void> write_text(const std::wstring& text) const;

    /// Succeeds when there is none.
    Result<void> remove() const;
};

}  // namespace tarvel
