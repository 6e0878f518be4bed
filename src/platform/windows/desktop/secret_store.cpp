/*
 * Keeps secrets in the Windows credential store, as generic credentials whose blob is UTF-16 text.
 * Reading, writing and removing derive the same target name from the key, so they meet at the same
 * entry. A missing entry is a normal outcome for reading and removing, while other errors become
 * text for the caller.
 */
#include "platform/secret_store.h"

#include <windows.h>

#include <wincred.h>

#include "base/settings.h"
#include "base/unicode.h"
#include "platform/credentials.h"
#include "platform/windows/win32.h"

namespace tarvel::secret_store {
namespace {

// Changing this format would leave credentials that are already stored out of reach.
std::wstring target_name(std::string_view key) {
    return wide(fmt::format("{}.{}", key, settings::kIdentifier));
}

std::string description(DWORD error) {
    switch (error) {
        case ERROR_INVALID_PARAMETER:
            return "Windows ERROR_INVALID_PARAMETER";
        case ERROR_INVALID_FLAGS:
            return "Windows ERROR_INVALID_FLAGS";
        case ERROR_NOT_FOUND:
            return "Windows ERROR_NOT_FOUND";
        case ERROR_NO_SUCH_LOGON_SESSION:
            return "Windows ERROR_NO_SUCH_LOGON_SESSION";
        case ERROR_BAD_USERNAME:
            return "Windows ERROR_BAD_USERNAME";
        default:
            return fmt::format("Windows error code {}", error);
    }
}

// The default argument is evaluated at the call, so call this before anything else can change the
// thread's last error.
std::unexpected<std::string> store_failure(DWORD error = GetLastError()) {
    if (error == ERROR_NO_SUCH_LOGON_SESSION) {
        return fail("Couldn't access platform secure storage: {}", description(error));
    }
    return fail("Platform secure storage failure: {}", description(error));
}

std::optional<std::string> secret_of(const CREDENTIALW& credential) {
    // UTF-16 units take two bytes, so a blob of 5 bytes, say, cannot be text that we wrote.
    if (credential.CredentialBlobSize % sizeof(char16_t) != 0) return std::nullopt;
    return from_utf16({reinterpret_cast<const char16_t*>(credential.CredentialBlob),
                       credential.CredentialBlobSize / sizeof(char16_t)});
}

}  // namespace

CredentialResult<std::optional<std::string>> read(std::string_view key) {
    const std::wstring target = target_name(key);
    CREDENTIALW* credential = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        if (GetLastError() == ERROR_NOT_FOUND) return std::nullopt;
        return store_failure();
    }
    // The secret is decoded into a string of its own first, because the blob is wiped and freed
    // next. Wiping has to come before CredFree, which ends our right to the memory.
    auto secret = secret_of(*credential);
    SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
    // An entry that exists but cannot be decoded is a failure of its own kind, apart from the
    // nullopt of a missing one.
    if (!secret) return fail_as(CredentialFailure::undecodable, std::string(kUndecodableCredentialText));
    return secret;
}

Result<void> write(std::string_view key, std::string_view value) {
    std::wstring target = target_name(key);
    std::wstring user = wide(key);
    std::wstring comment = L"tarvel credential store v1";
    std::wstring alias;
    std::u16string secret = to_utf16(value);
    // The structure only points into the strings above, which must live until CredWriteW returns.
    // The blob's size is in bytes: "abc" gives 6. An entry with the same target is replaced.
    CREDENTIALW credential{.Type = CRED_TYPE_GENERIC,
                           .TargetName = target.data(),
                           .Comment = comment.data(),
                           .CredentialBlobSize = static_cast<DWORD>(secret.size() * sizeof(char16_t)),
                           .CredentialBlob = reinterpret_cast<BYTE*>(secret.data()),
                           .Persist = CRED_PERSIST_ENTERPRISE,
                           .TargetAlias = alias.data(),
                           .UserName = user.data()};
    const bool written = CredWriteW(&credential, 0);
    SecureZeroMemory(credential.CredentialBlob, credential.CredentialBlobSize);
    if (!written) return store_failure();
    return {};
}

Result<void> remove(std::string_view key) {
    const std::wstring target = target_name(key);
    // Removing what is not there succeeds, so a repeated call does no harm.
    if (!CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) && GetLastError() != ERROR_NOT_FOUND) return store_failure();
    return {};
}

}  // namespace tarvel::secret_store
