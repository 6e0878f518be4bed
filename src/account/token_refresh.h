#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "account/admin_request.h"
#include "account/tokens.h"

// Tokens are refreshed only when the admin server answers 401. An answer to the refresh that comes after the session
// has changed is dropped. A 401 to the refresh itself signs the user out, and emits "session-revoked".
// Call these with no lock held.

namespace tarvel {

/// Makes one request with the access token that it is given.
using AdminCall = std::function<Exchange(std::string_view token)>;

/// Makes the request with `token`. On a 401 it refreshes the tokens, puts the new access token into `token`, and makes
/// the request once more. Fails only when the refresh does; the request's own failure is in the `Exchange`.
Result<Exchange> call_with_refresh(std::string_view admin_base, std::string& token, const AdminCall& call);

/// The same for work that holds a snapshot: it refreshes no other session than that one, and keeps `snapshot` current.
Result<Exchange> call_with_refresh(std::string_view admin_base, TokenSnapshot& snapshot, const AdminCall& call);

}  // namespace tarvel
