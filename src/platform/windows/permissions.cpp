#include "platform/windows/permissions.h"

#include <windows.h>

#include <sddl.h>

#include <array>
#include <memory>

#include "platform/windows/open_file.h"

namespace tarvel {
namespace {

using LocalMemory = std::unique_ptr<void, decltype(&LocalFree)>;

Result<std::wstring> current_user_id() {
    HANDLE opened = nullptr;
    TRY(outcome(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)));
    const OwnedHandle token(opened);
    alignas(TOKEN_USER) std::array<std::byte, sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE> user{};
    DWORD size = 0;
    TRY(outcome(GetTokenInformation(token.get(), TokenUser, user.data(), user.size(), &size)));
    wchar_t* text = nullptr;
    TRY(outcome(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)));
    const LocalMemory owner(text, &LocalFree);
    return text;
}

}  // namespace

Result<std::optional<Permissions>> permissions_of(const Path& file) {
    const std::wstring name = TRY(system_path(file));
    Permissions permissions(SECURITY_DESCRIPTOR_MIN_LENGTH);
    DWORD needed = 0;
    while (
        !GetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, permissions.data(), permissions.size(), &needed)) {
        const DWORD error = GetLastError();
        if (means_missing(error) || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
            return std::nullopt;
        if (error != ERROR_INSUFFICIENT_BUFFER) return system_failure(error);
        permissions.resize(needed);
    }
    return permissions;
}

Result<Permissions> owner_only_permissions() {
    const std::wstring user = TRY(current_user_id());
    const std::wstring rules = L"D:P(A;;FA;;;" + user + L")(A;;FA;;;SY)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ULONG size = 0;
    TRY(outcome(
        ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1, &descriptor, &size)));
    const LocalMemory owner(descriptor, &LocalFree);
    const auto* bytes = static_cast<const std::byte*>(descriptor);
    return Permissions(bytes, bytes + size);
}

}  // namespace tarvel
