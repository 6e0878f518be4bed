#pragma once

#include "host/command.h"

namespace tarvel {

/// Every command that the page can call, besides the host's own operations.
host::Commands all_commands();

// The table, an area to a file in commands/.

host::Commands account_commands();
host::Commands codex_config_commands();
host::Commands codex_runtime_commands();
host::Commands diagnostics_commands();
host::Commands history_commands();
host::Commands plugin_commands();
host::Commands remote_commands();
host::Commands shell_commands();
host::Commands sync_commands();
host::Commands voice_commands();

}  // namespace tarvel
