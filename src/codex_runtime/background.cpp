#include "codex_runtime/background.h"

#include <cstdint>
#include <thread>

#include "base/diagnostic.h"
#include "base/json.h"
#include "codex_runtime/cli.h"
#include "codex_runtime/status.h"
#include "host/events.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kCyclesPerDetection = 20;

std::string_view tray_text(const CodexStatus& status) {
    if (!status.installed) return "安装 Codex";
    return status.running ? "呼出 Codex 窗口" : "启动 Codex";
}

}  // namespace

void prewarm_codex() {
    const auto agent = find_codex_cli();
    diagnostic("codex prewarm: ready={}", agent.has_value());
    host::emit_event("codex-prewarm", {{"path", agent.transform(path_text)}, {"ready", agent.has_value()}});
}

void run_tray_status_loop(const std::function<void(std::string_view text)>& show_text) {
    std::this_thread::sleep_for(400ms);
    for (std::uint32_t cycle = 0;; ++cycle) {
        const CodexStatus status = cycle % kCyclesPerDetection == 0 ? redetect_codex() : codex_status();
        show_text(tray_text(status));
        host::emit_event("codex-status", status);
        std::this_thread::sleep_for(3s);
    }
}

}  // namespace tarvel
