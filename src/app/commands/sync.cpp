#include "app/commands.h"
#include "app/long_commands.h"
#include "codex_config/desktop_defaults.h"
#include "codex_runtime/status.h"
#include "host/background_command.h"
#include "sync/byok.h"
#include "sync/cleanup.h"
#include "sync/ensure.h"
#include "sync/login_mode.h"
#include "sync/prefs_sync.h"
#include "sync/resync.h"

namespace tarvel {
namespace {

Result<std::string> apply_codex_recommended_defaults() {
    TRY(require_codex_closed());
    return apply_codex_global_state_defaults();
}

}  // namespace

host::Commands sync_commands() {
    using host::background_command;
    return {
        background_command<apply_byok_channels>("apply_byok_channels", "channels", "plan"),
        background_command<apply_byok_config>("apply_byok_config", "baseUrl", "apiKey", "models", "plan"),
        status_command<apply_codex_config_worker>("apply_codex_config", "config-applied", "adminUrl"),
        background_command<apply_codex_recommended_defaults>("apply_codex_recommended_defaults"),
        background_command<cleanup_codex_managed>("cleanup_codex_managed", "lang"),
        background_command<list_byok_channels>("list_byok_channels", "plan"),
        reply_command<resync_config_worker>("resync_config", "resync-config-result", "adminUrl"),
        background_command<resync_config_ws>("resync_config_ws", "adminUrl", "workspace"),
        background_command<save_byok_channels>("save_byok_channels", "channels", "plan"),
        background_command<set_chatgpt_login>("set_chatgpt_login", "enabled", "lang"),
        reply_command<sync_prefs_worker>("sync_prefs", "prefs-sync-result", "adminUrl"),
        background_command<uninstall_tarvel>("uninstall_tarvel"),
    };
}

}  // namespace tarvel
