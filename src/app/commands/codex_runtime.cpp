#include "app/commands.h"
#include "app/long_commands.h"
#include "codex_runtime/control.h"
#include "codex_runtime/install.h"
#include "codex_runtime/status.h"
#include "codex_runtime/update_checks.h"
#include "host/background_command.h"

namespace tarvel {
namespace {

// The Store updates the desktop app, so the page's two update controls can only say so.

Result<void> codex_update() {
    return fail(
        "一键更新当前仅支持 macOS（Homebrew cask）。Windows 上 Codex 经 Microsoft Store/MSIX 更新，请在 Store 更新。");
}

Result<void> set_codex_auto_update(bool /*enabled*/) {
    return fail("Codex 由 Microsoft Store 托管更新，tarvel 无法在此切换其自更新；请在 Microsoft Store 设置中管理。");
}

}  // namespace

host::Commands codex_runtime_commands() {
    using host::background_command;
    using host::command;
    return {
        reply_command<check_codex_update_brew>("codex_check_update", "codex-update-check-result"),
        command<codex_download_preflight>("codex_download_preflight"),
        background_command<codex_mirror_update_check>("codex_mirror_update_check", "adminUrl"),
        background_command<codex_running>("codex_running"),
        background_command<codex_status>("codex_status"),
        command<codex_update>("codex_update"),
        host::answering_through("codex-install-progress", command<install_codex>("install_codex")),
        background_command<launch_codex>("launch_codex"),
        background_command<redetect_codex>("redetect_codex"),
        silent_command<restart_codex_now>("restart_codex"),
        command<set_codex_auto_update>("set_codex_auto_update", "enabled"),
    };
}

}  // namespace tarvel
