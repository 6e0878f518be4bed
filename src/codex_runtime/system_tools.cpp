#include "codex_runtime/system_tools.h"

#include "base/text.h"

namespace tarvel {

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

bool is_store_path(std::string_view path) {
    return path.contains("WindowsApps");
}

}  // namespace tarvel
