#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tarvel {

/// Nullopt when nobody is signed in. Otherwise the user's id or a fixed marker, and never a token.
Result<std::optional<std::string>> logged_in_user();

/// What the admin server knows of the member, as its text, unchecked. A stored workspace that the server refuses is
/// deselected, and the profile is then that of the member's default workspace.
Result<std::string> fetch_me_profile(std::string_view admin_base);

/// A link that signs the member in to the admin server's console, and lands on the page `next`.
Result<std::string> console_auth_url(std::string_view admin_base, std::string_view next);

}  // namespace tarvel
