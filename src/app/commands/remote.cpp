#include "app/commands.h"
#include "host/background_command.h"
#include "remote/bridge.h"
#include "remote/relay.h"

namespace tarvel {

host::Commands remote_commands() {
    using host::background_command;
    using host::command;
    return {
        // The phone remote. Each probes Codex's debugging port, and waits for a start that is restarting Codex.
        background_command<bridge_start>("bridge_start"),
        background_command<bridge_status>("bridge_status"),
        background_command<bridge_stop>("bridge_stop"),
        // The cloud relay.
        background_command<relay_start>("relay_start"),
        command<relay_status>("relay_status"),
        command<relay_stop>("relay_stop"),
    };
}

}  // namespace tarvel
