#include "activity/startup_log.h"

#include <array>
#include <mutex>

#include "base/json.h"
#include "base/text.h"
#include "base/version.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

constexpr std::uint64_t kRestartSize = 65536;

// clang-format off
constexpr auto kStages = std::to_array<std::string_view>({
    "window-build-started", "window-built", "window-build-failed", "page-load-started", "page-load-finished",
    "script-injected", "dom-ready", "boot-reload", "boot-timeout", "user-reload", "ui-ready",
    "script-error", "unhandled-rejection", "react-committed", "ui-sentinel-hidden",
    "webview-layout-ready", "webview-layout-empty", "webview-layout-detached", "webview-layout-unavailable",
});

constexpr auto kDetails = std::to_array<std::string_view>({
    "login", "workspace", kHostDetail,
    "Error", "TypeError", "EvalError", "RangeError", "SyntaxError", "ReferenceError", "AggregateError", "URIError",
    "string", "object", "number", "bigint", "symbol", "boolean", "function", "undefined",
});
// clang-format on

std::mutex log_lock;

Result<void> write_line(const Path& log, std::string_view line) {
    const std::scoped_lock guard(log_lock);
    TRY(create_folders(log.parent_path()));
    const auto info = file_info(log).value_or(std::nullopt);
    return info && info->size >= kRestartSize ? replace_file(log, line) : append_to_file(log, line);
}

}  // namespace

void record_webview_boot_stage(std::string_view stage, std::optional<std::string_view> detail) {
    const auto codex_home = codex_home_dir();
    if (!codex_home || !is_one_of(trim(stage), kStages)) return;
    const std::string_view word = trim(detail.value_or(""));
    const Json entry{
        {"detail", is_one_of(word, kDetails) ? Json(word) : Json()},
        {"platform", "windows"},
        {"stage", trim(stage)},
        {"ts", utc_timestamp_text()},
        {"version", app_version()},
    };
    std::ignore = write_line(*codex_home / "tarvel-webview-startup.jsonl", json_text(entry) + '\n');
}

}  // namespace tarvel
