#pragma once

#include "base/worker.h"
#include "host/command.h"

namespace tarvel {

/// Every command that the page can call, besides the host's own operations.
host::Commands all_commands();

// The table, an area to a file in commands/. Whatever changes what is stored or written goes on `changes`, so that
// each such change takes effect after those sent before it, and the last one sent is the one in force.

host::Commands account_commands(const WorkerLane& changes);
host::Commands codex_config_commands(const WorkerLane& changes);
host::Commands codex_runtime_commands();
host::Commands diagnostics_commands();
host::Commands history_commands();
host::Commands plugin_commands(const WorkerLane& changes);
host::Commands remote_commands();
host::Commands shell_commands();
host::Commands sync_commands(const WorkerLane& changes);
host::Commands voice_commands();

}  // namespace tarvel
