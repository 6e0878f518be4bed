#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace tarvel {

/// Brings the company's current catalog into Codex outside a sync: fetches it, stores it, registers it through the
/// agent and reads the result back. Like a sync, it writes nothing when the session has changed meanwhile.
Result<std::string> register_tarvel_marketplace_remote(std::string_view admin_base);

}  // namespace tarvel
