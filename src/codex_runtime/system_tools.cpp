#include "codex_runtime/system_tools.h"

#include <algorithm>

#include "base/text.h"

namespace tarvel {
namespace {

// Get-Process matches names without case, as Windows does.
constexpr std::string_view kCodexProcessesScript =
    "Get-Process -Name Codex -ErrorAction SilentlyContinue | ForEach-Object { '{0} {1}' -f $_.Id, $_.Path }";

}  // namespace

Launch powershell_launch(std::string_view script) {
    return {.program = "powershell", .args = {"-NoProfile", "-NonInteractive", "-Command", std::string(script)}};
}

std::optional<std::string> run_powershell(std::string_view script) {
    const auto run = run_to_end(powershell_launch(script));
    if (!run) return std::nullopt;
    const std::string output = console_text(run->output);
    if (is_blank(output)) return std::nullopt;
    return std::string(trim(output));
}

std::vector<std::string> paths_of_program(std::string_view name) {
    const auto run = run_to_end({.program = "where", .args = {std::string(name)}});
    if (!run || !run->status.success()) return {};

    const std::string output = console_text(run->output);
    std::vector<std::string> paths;
    for (const std::string_view line : split_lines(output)) {
        if (!is_blank(line)) paths.emplace_back(trim(line));
    }
    return paths;
}

std::vector<ProcessPath> codex_named_processes() {
    const std::string output = run_powershell(kCodexProcessesScript).value_or("");
    std::vector<ProcessPath> processes;
    for (const std::string_view line : split_lines(output)) {
        const std::string_view text = trim(line);
        const std::string_view pid = text.substr(0, text.find(' '));
        if (pid.empty() || !std::ranges::all_of(pid, is_ascii_digit)) continue;
        processes.push_back({.pid = std::string(pid), .path = std::string(trim(text.substr(pid.size())))});
    }
    return processes;
}

bool is_store_path(std::string_view path) {
    return path.contains("WindowsApps");
}

}  // namespace tarvel
