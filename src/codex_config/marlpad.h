#pragma once

#include <optional>

#include "platform/path.h"

namespace tarvel {

/// Points an installed Marlpad of the supported version at the Codex agent, with the catalog's default model.
/// Does nothing without an agent. The outcome is at most one diagnostic line.
void configure_marlpad(const std::optional<Path>& codex_cli);

}  // namespace tarvel
