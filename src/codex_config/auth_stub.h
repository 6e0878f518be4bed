#pragma once

#include "base/json_fwd.h"
#include "base/result.h"

// While we manage Codex, its `auth.json` holds the placeholder key and no tokens.

namespace tarvel {

/// Replaces whatever sign-in the file held.
Result<void> write_auth_stub();

/// Whether `auth`, the content of an `auth.json`, is our stub rather than a key or a sign-in of the user's.
bool is_auth_stub(const Json& auth);

/// Deletes the file if it is our stub, and answers whether it did. Only a failed deletion is an error.
Result<bool> remove_auth_stub();

}  // namespace tarvel
