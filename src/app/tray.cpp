#include "app/tray.h"

#include "base/diagnostic.h"
#include "base/worker.h"
#include "codex_runtime/control.h"
#include "codex_runtime/install.h"
#include "codex_runtime/status.h"
#include "host/application.h"
#include "host/events.h"
#include "platform/event_loop.h"
#include "platform/tray.h"

namespace tarvel {
namespace {

void install_launch_or_focus_codex() {
    const CodexStatus status = codex_status();
    if (!status.installed) return install_codex();
    const auto done = status.running ? focus_codex_window() : launch_codex();
    if (!done) diagnostic("tray Codex action failed: {}", done.error());
}

void on_tray_menu_event(std::string_view id) {
    if (id == "tray_open") {
        show_window();
    } else if (id == "tray_codex") {
        // Asking about Codex runs Windows' tools, which the window must not wait on.
        start_worker("tray Codex", install_launch_or_focus_codex);
    } else if (id == "tray_update") {
        show_window();
        host::emit_event("tray-check-update", nullptr);
    } else if (id == "tray_quit") {
        host::request_exit(0);
    }
}

}  // namespace

Result<void> build_tray() {
    if (host::context().icon_png.empty()) return fail("no default window icon");
    return create_tray({
        .id = "tarvel-tray",
        .tooltip = "tarvel",
        .icon_png = host::context().icon_png,
        .menu = {{"tray_open", "打开 tarvel 主窗口"},
                 {"tray_codex", "启动 Codex"},
                 {},
                 {"tray_update", "检查 tarvel 更新"},
                 {},
                 {"tray_quit", "退出 tarvel"}},
        .item_chosen = guarded("tray menu", on_tray_menu_event),
        .clicked = show_window,
    });
}

void set_tray_codex_text(std::string_view text) {
    post_to_main_thread(guarded("tray text", [text = std::string(text)] { set_tray_item_text("tray_codex", text); }));
}

}  // namespace tarvel
