#include "app/commands.h"
#include "remote/bridge.h"
#include "remote/relay.h"

namespace tarvel {

host::Commands remote_commands() {
    using host::command;
    return {
        // The phone remote.
        command<bridge_start>("bridge_start"),
        command<bridge_status>("bridge_status"),
        command<bridge_stop>("bridge_stop"),
        // The cloud relay.
        command<relay_start>("relay_start"),
        command<relay_status>("relay_status"),
        command<relay_stop>("relay_stop"),
    };
}

}  // namespace tarvel
