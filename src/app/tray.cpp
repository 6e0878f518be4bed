#include "app/tray.h"

#include "base/worker.h"
#include "host/application.h"
#include "host/events.h"
#include "platform/tray.h"

namespace tarvel {
namespace {

void on_tray_menu_event(std::string_view id) {
    if (id == "tray_open") {
        show_window();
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

}  // namespace tarvel
