#include "codex_runtime/control.h"

#include <algorithm>
#include <thread>
#include <tuple>

#include "base/text.h"
#include "codex_runtime/program_kind.h"
#include "codex_runtime/status.h"
#include "codex_runtime/store_app.h"
#include "codex_runtime/system_tools.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr int kExitChecks = 25;
constexpr Duration kExitCheckInterval = 200ms;

/// Raises the first window of a desktop app. Agents go by the app's name, so its processes are named by id.
std::string focus_script() {
    std::vector<std::string> pids;
    for (const ProcessPath& process : codex_named_processes()) {
        if (runs_desktop_app(process)) pids.push_back(process.pid);
    }
    const std::string codex =
        pids.empty() ? "" : "Get-Process -Id " + join(pids, ",") + " -ErrorAction SilentlyContinue; ";
    return "$app = @(" + codex +
           "Get-Process -Name ChatGPT -ErrorAction SilentlyContinue)"
           " | Where-Object { $_.MainWindowHandle -ne 0 } | Select-Object -First 1;"
           " if (-not $app) { exit 1 };"
           " Add-Type -AssemblyName Microsoft.VisualBasic;"
           " try { [Microsoft.VisualBasic.Interaction]::AppActivate($app.Id); exit 0 } catch { exit 1 }";
}

bool launch_store_app() {
    const std::string app_id = fmt::format("shell:AppsFolder\\{}!App", kStorePackageFamily);
    return codex_store_install_location() && start_detached({.program = "explorer.exe", .args = {app_id}});
}

/// Where the search path has a desktop app of this image that did not come from the Store. Windows finds files
/// without regard to case, so looking for "Codex.exe" also finds every agent "codex.exe" on the path.
std::vector<std::string> standalone_apps(std::string_view image) {
    std::vector<std::string> apps = paths_of_program(image);
    std::erase_if(apps, [](const std::string& path) { return is_store_path(path) || !is_desktop_program(path); });
    return apps;
}

bool lies_inside(std::string_view path, std::string_view folder) {
    folder = folder.substr(0, folder.find_last_not_of("\\/") + 1);
    return !folder.empty() && path.size() > folder.size() && std::string_view("\\/").contains(path[folder.size()]) &&
           equals_ignoring_ascii_case(path.substr(0, folder.size()), folder);
}

// Windows matches image names without regard to case, so ending "Codex.exe" by name would also end every agent
// "codex.exe", the page's own among them. The app's processes are those that run a program of the app.
std::vector<std::string> desktop_app_pids() {
    const auto store_folder = codex_store_install_location().transform(path_text);
    const std::vector<std::string> standalone = standalone_apps("Codex.exe");
    const auto is_desktop_app = [&](const std::string& path) {
        if (store_folder && lies_inside(path, *store_folder)) return true;
        return std::ranges::any_of(standalone, [&](const auto& app) { return equals_ignoring_ascii_case(path, app); });
    };

    std::vector<std::string> pids;
    for (const ProcessPath& process : codex_named_processes()) {
        if (!process.path.empty() && is_desktop_app(process.path)) pids.push_back(process.pid);
    }
    return pids;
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
        const std::vector<std::string> apps = standalone_apps(image);
        if (!apps.empty()) return Path(apps.front());
    }
    return std::nullopt;
}

void kill_desktop_apps() {
    std::vector<std::string> args;
    for (const std::string& pid : desktop_app_pids()) args.insert(args.end(), {"/PID", pid});
    if (!args.empty()) {
        args.emplace_back("/F");
        std::ignore = run_to_end({.program = "taskkill", .args = args});
    }
    // No agent shares this name.
    std::ignore = run_to_end({.program = "taskkill", .args = {"/IM", "ChatGPT.exe", "/F"}});
}

Result<void> launch_codex() {
    if (launch_store_app()) return {};
    const auto app = find_standalone_codex();
    if (!app) return fail("未找到可启动的 Codex/ChatGPT（MSIX 与独立版都没检测到）");
    return prefixed("启动独立版应用失败: ", start_detached({.program = *app}));
}

Result<void> focus_codex_window() {
    const auto run = TRY(prefixed("呼出 Codex 窗口失败: ", run_to_end(powershell_launch(focus_script()))));
    if (!run.status.success()) return fail("未找到可聚焦的 Codex 窗口");
    return {};
}

Result<void> restart_codex_now() {
    if (!codex_running()) return {};
    end_desktop_apps();
    return launch_codex();
}

}  // namespace tarvel
