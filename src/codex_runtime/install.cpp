#include "codex_runtime/install.h"

#include "base/json.h"
#include "base/json_fields.h"
#include "base/worker.h"
#include "fixtures/onboarding.h"
#include "host/events.h"
#include "platform/process.h"

namespace tarvel {
namespace {

constexpr const char* kStoreLink = "ms-windows-store://pdp/?ProductId=9PLM9XGG6VKS";
constexpr std::string_view kStoreFailure =
    "无法打开 Microsoft Store；若开启系统代理导致商店卡住，请先关闭代理后重试，或搜索 ChatGPT 并安装后重新检测";

void open_codex_store_page() {
    // The empty argument is the window title that `start` expects first.
    const auto run = run_to_end({.program = "cmd", .args = {"/C", "start", "", kStoreLink}});
    const bool opened = run && run->status.success();
    host::emit_event("codex-install-progress", {{"stage", opened ? "opened" : "failed"},
                                                {"downloaded", 0},
                                                {"total", nullptr},
                                                {"path", nullptr},
                                                {"error", opened ? Json() : Json(kStoreFailure)}});
}

DownloadPreflight recorded(std::string_view event, DownloadPreflight outcome) {
    // No network is asked, so no time has passed.
    record_onboarding_event("codex_download_preflight", event, 0, outcome.error);
    return outcome;
}

}  // namespace

void install_codex() {
    start_worker("install Codex", open_codex_store_page);
}

TARVEL_JSON_WRITER(DownloadPreflight, reachable, timed_out, error)

DownloadPreflight codex_download_preflight() {
    const auto mode = codex_onboarding_fixture_mode();
    if (mode == "timeout") return recorded("preflight-timeout", {.timed_out = true, .error = "timeout"});
    if (mode == "fallback") return recorded("preflight-unreachable", {.error = "unavailable"});
    return {.error = "unsupported platform"};
}

}  // namespace tarvel
