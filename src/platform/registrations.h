#pragma once

#include <string_view>

#include "base/result.h"

// What we tell the system about this executable, for the current user only.

namespace tarvel {

/// Has links of `scheme` start this executable with the link as its argument.
Result<void> register_url_scheme(std::string_view scheme);

/// Has the system start this executable with `argument` when the user signs in. `name` identifies the entry.
Result<void> enable_start_at_sign_in(std::string_view name, std::string_view argument);

/// Succeeds when there is no entry.
Result<void> disable_start_at_sign_in(std::string_view name);

/// False also when the user has switched the entry off in the system's own settings.
Result<bool> starts_at_sign_in(std::string_view name);

}  // namespace tarvel
