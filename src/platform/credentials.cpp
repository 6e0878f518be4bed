#include "platform/credentials.h"

#include "base/known_secrets.h"
#include "base/secret_members.h"
#include "base/unicode.h"
#include "platform/secret_store.h"

namespace tarvel {
namespace {

constexpr std::size_t kMaxKeyBytes = 513;
constexpr std::size_t kMaxValueBytes = 2560;

Result<void> check_limit(std::string_view attribute, std::size_t size, std::size_t limit) {
    if (size > limit) return fail("Attribute '{}' is longer than platform limit of {} chars", attribute, limit);
    return {};
}

Result<void> check_key(std::string_view key) {
    // The system would cut the name short there, and so reach another entry, perhaps another program's.
    if (key.contains('\0')) return fail("Attribute 'user' holds a zero byte");
    return check_limit("user", key.size(), kMaxKeyBytes);
}

/// Counted rather than converted, so that no further copy of the secret is left in memory.
std::size_t utf16_bytes(std::string_view text) {
    std::size_t bytes = 0;
    for (; !text.empty(); text.remove_prefix(first_character(text).size)) {
        bytes += first_character(text).code_point > 0xFFFF ? 4 : 2;
    }
    return bytes;
}

/// The tokens are masked in all that is written from the moment they are first read or stored, and while the store
/// holds them.
void remember_if_secret(std::string_view key, std::string_view value) {
    if (names_a_secret(key)) remember_secret(fmt::format("credential {}", key), value);
}

}  // namespace

CredentialResult<std::optional<std::string>> read_credential(std::string_view key) {
    TRY(check_key(key));
    auto value = secret_store::read(key);
    if (value) remember_if_secret(key, value->value_or(""));
    return value;
}

Result<void> write_credential(std::string_view key, std::string_view value) {
    TRY(check_key(key));
    TRY(check_limit("password encoded as UTF-16", utf16_bytes(value), kMaxValueBytes));
    remember_if_secret(key, value);
    return secret_store::write(key, value);
}

Result<void> delete_credential(std::string_view key) {
    TRY(check_key(key));
    TRY(secret_store::remove(key));
    remember_if_secret(key, "");
    return {};
}

}  // namespace tarvel
