#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/result.h"

// The user's secrets, in the system's store under the application identifier. The limits are those of the Windows
// Credential Manager on every system: 513 bytes for a key, 1,280 UTF-16 code units for a value.

namespace tarvel {

/// A stored secret that cannot be read back as text is `undecodable`; any other failure is the store's.
enum class CredentialFailure { store, undecodable };

/// The error text of an undecodable secret.
inline constexpr std::string_view kUndecodableCredentialText = "Data is not UTF-8 encoded";

template <class T>
using CredentialResult = KindedResult<T, CredentialFailure>;

/// The secret stored under `key`, or nullopt when there is none.
/// A store that cannot be reached is an error, never "none".
CredentialResult<std::optional<std::string>> read_credential(std::string_view key);

Result<void> write_credential(std::string_view key, std::string_view value);

/// Deleting a secret that is not there succeeds.
Result<void> delete_credential(std::string_view key);

}  // namespace tarvel
