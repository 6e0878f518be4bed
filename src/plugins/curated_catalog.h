#pragma once

#include <string>
#include <string_view>

#include "account/tokens.h"
#include "base/result.h"

// Fetching the company's catalog. Its text comes back unchecked: see `write_curated_snapshot`.

namespace tarvel {

/// One request. A 401 is an error like any other.
Result<std::string> fetch_curated_marketplace(std::string_view admin_base, std::string_view access_token);

/// The same, but a 401 refreshes `tokens`, once.
Result<std::string> fetch_curated_marketplace(std::string_view admin_base, TokenSnapshot& tokens);

}  // namespace tarvel
