#pragma once

#include <optional>

#include "codex_config/compose_config.h"

namespace tarvel {

/// The marketplace that Codex itself downloads into its home. Its plug-ins are in ascending byte order, and every name
/// passes `is_valid_plugin_name`. Nullopt when there is no such marketplace, or it has no plug-in.
std::optional<LocalMarketplace> read_local_plugin_marketplace();

}  // namespace tarvel
