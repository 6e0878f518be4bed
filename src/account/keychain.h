#pragma once

#include <string_view>

#include "base/result.h"

// Changing a credential by its key, with all that the change means for the session. These take the session's locks.

namespace tarvel {

Result<void> keychain_set(std::string_view key, std::string_view value);

/// Deleting an entry that is not there succeeds.
Result<void> keychain_delete(std::string_view key);

}  // namespace tarvel
