#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

// Plug-in sources that the members of a workspace recommend to each other through the admin server.

namespace tarvel {

/// The server's answer text, unchecked.
Result<std::string> list_shared_plugins(std::string_view admin_base);

Result<void> share_plugin(std::string_view admin_base, std::string_view name, std::string_view source,
                          std::optional<std::string_view> category);

/// Registers `source` as a marketplace through the agent, and says so. It switches no plug-in on.
/// The outcome reaches the activity log without any credentials that `source` holds.
Result<std::string> install_shared_plugin(std::string_view source);

}  // namespace tarvel
