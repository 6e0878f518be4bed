#include "app/commands.h"
#include "host/background_command.h"
#include "plugins/curated_source.h"
#include "plugins/plugin_list.h"
#include "plugins/plugin_switch.h"
#include "plugins/shared_plugins.h"
#include "sync/remote_marketplace.h"

namespace tarvel {

host::Commands plugin_commands() {
    using host::background_command;
    using host::command;
    return {
        background_command<codex_plugins>("codex_plugins"),
        background_command<install_shared_plugin>("install_shared_plugin", "source"),
        background_command<list_shared_plugins>("list_shared_plugins", "adminUrl"),
        background_command<register_tarvel_marketplace>("register_tarvel_marketplace"),
        background_command<register_tarvel_marketplace_remote>("register_tarvel_marketplace_remote", "adminUrl"),
        command<set_plugin_enabled>("set_plugin_enabled", "plugin", "enabled"),
        background_command<share_plugin>("share_plugin", "adminUrl", "name", "source", "category"),
    };
}

}  // namespace tarvel
