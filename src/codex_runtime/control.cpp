#include "codex_runtime/control.h"

#include <algorithm>
#include <thread>
#include <tuple>

#include "codex_runtime/status.h"
#include "codex_runtime/store_app.h"
#include "codex_runtime/system_tools.h"
#include "host/resource_folder.h"
#include "platform/files.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr int kExitChecks = 25;
constexpr Duration kExitCheckInterval = 200ms;

constexpr std::string_view kFocusScript =
    "$app = Get-Process -Name Codex,ChatGPT -ErrorAction SilentlyContinue"
    " | Where-Object { $_.MainWindowHandle -ne 0 } | Select-Object -First 1;"
    " if (-not $app) { exit 1 };"
    " Add-Type -AssemblyName Microsoft.VisualBasic;"
    " try { [Microsoft.VisualBasic.Interaction]::AppActivate($app.Id); exit 0 } catch { exit 1 }";

bool launch_store_app() {
    const std::string app_id = fmt::format("shell:AppsFolder\\{}!App", kStorePackageFamily);
    return codex_store_install_location() && start_detached({.program = "explorer.exe", .args = {app_id}});
}

// File names have no case on Windows, so looking for "Codex.exe" can turn up our own "codex.exe".
bool is_shipped_agent(const Path& path) {
    const auto agent = host::sidecar_path("codex");
    if (!agent) return false;
    const auto real_agent = real_path(*agent);
    return real_agent && real_path(path) == *real_agent;
}

void end_desktop_apps() {
    kill_desktop_apps();
    for (int checks = 0; checks < kExitChecks && codex_running(); ++checks) {
        std::this_thread::sleep_for(kExitCheckInterval);
    }
}

}  // namespace

std::optional<Path> find_standalone_codex() {
    for (const std::string_view image : kDesktopImages) {
        for (const std::string& path : paths_of_program(image)) {
            if (!is_store_path(path) && !is_shipped_agent(path)) return Path(path);
        }
    }
    return std::nullopt;
}

void kill_desktop_apps() {
    for (const std::string_view image : kDesktopImages) {
        std::ignore = run_to_end({.program = "taskkill", .args = {"/IM", std::string(image), "/F"}});
    }
}

Result<void> launch_codex() {
    if (launch_store_app()) return {};
    const auto app = find_standalone_codex();
    if (!app) return fail("未找到可启动的 Codex/ChatGPT（MSIX 与独立版都没检测到）");
    return prefixed("启动独立版应用失败: ", start_detached({.program = *app}));
}

Result<void> focus_codex_window() {
    const auto run = TRY(prefixed("呼出 Codex 窗口失败: ", run_to_end(powershell_launch(kFocusScript))));
    if (!run.status.success()) return fail("未找到可聚焦的 Codex 窗口");
    return {};
}

Result<void> restart_codex_now() {
    if (!codex_running()) return {};
    end_desktop_apps();
    return launch_codex();
}

}  // namespace tarvel
