/*
 * Puts together one text from five sections, each a title over lines that a describe function has
 * already formatted. Config lines and error texts are passed through redact_text here, while the
 * network and self-test parts do their own redaction. The sections are built one after another, so
 * the call takes as long as all of its commands, lookups and probes together.
 */
#include "diagnostics/report.h"

#include "account/active_workspace.h"
#include "account/device.h"
#include "activity/activity_log.h"
#include "base/redaction.h"
#include "base/text.h"
#include "base/version.h"
#include "codex_config/config_readers.h"
#include "codex_runtime/status.h"
#include "diagnostics/network_report.h"
#include "diagnostics/selftest.h"
#include "history/newest_first.h"
#include "platform/process.h"

namespace tarvel {
namespace {

constexpr std::size_t kLogLines = 400;
constexpr std::size_t kMaxErrors = 5;
constexpr std::size_t kMaxDetailCharacters = 300;

std::string windows_version() {
    // ver is built into cmd and is no program of its own, hence the shell.
    const auto run = run_to_end({.program = "cmd", .args = {"/C", "ver"}});
    return run ? std::string(trim(console_text(run->output))) : "";
}

std::string describe_system() {
    std::string text = fmt::format("OS: windows {} (x86_64)\ntarvel: v{}\n", windows_version(), app_version());
    if (const auto version = codex_status().version) text += fmt::format("codex: {}\n", *version);
    return text + fmt::format("deviceId: {}\nactiveWorkspaceId: {}\n", get_or_create_device_id(),
                              stored_workspace_id().value_or(std::string(kServerDefaultWorkspace)));
}

// The rejected prefix has to be tested first, because "model_providers" also begins with
// "model_provider". So a line model_provider = "x" is kept and one that starts with
// model_providers.x is dropped. A table header starts with a bracket and matches nothing.
bool is_model_setting(std::string_view line) {
    // Such a line spells out a provider, perhaps with its token.
    if (line.starts_with("model_providers")) return false;
    return line.starts_with("model_provider") || line.starts_with("model =") ||
           line.starts_with("model_reasoning_effort") || line.starts_with("base_url");
}

std::string describe_config(Language language) {
    const auto config = readable_config_text();
    if (!config) return language.say("读取 config.toml 失败\n", "failed to read config.toml\n");
    std::string text;
    for (const std::string_view raw_line : split_lines(*config)) {
        const std::string_view line = trim(raw_line);
        // Fixed text stands in for the whole line, so the value is not copied in whatever form it
        // is written. Lines that match neither test are left out.
        if (line.starts_with("experimental_bearer_token")) text += "experimental_bearer_token = [redacted]\n";
        if (is_model_setting(line)) text += redact_text(line) + '\n';
    }
    return text;
}

std::string describe_recent_errors(Language language) {
    std::vector<ActivityEvent> failures = read_activity_tail(kLogLines);
    // Filtered before the cut to five, so successes do not use up places. Failures further back
    // than the last 400 log lines are not found.
    std::erase_if(failures, [](const ActivityEvent& event) { return event.status != "failed"; });
    if (failures.empty()) return language.say("（无记录）\n", "(none)\n");
    std::string text;
    for (const ActivityEvent& event : newest_first(std::move(failures), &ActivityEvent::ts, kMaxErrors)) {
        // Redacted before the cut below, since half a secret would not be recognised.
        const std::string error = redact_text(event.error.value_or(event.summary));
        text += fmt::format("[{}] {} {}\n", event.ts, event.type, truncate_chars(error, kMaxDetailCharacters));
    }
    return text;
}

std::string describe_selftest(std::string_view admin_base, std::string_view lang) {
    std::string text;
    for (const auto& [label, verdict] : run_gateway_selftest(admin_base, lang)) {
        const std::string status = verdict.http_status ? fmt::format(" [HTTP {}]", *verdict.http_status) : "";
        text += fmt::format("{} {}{}: {}\n", verdict.ok ? "OK  " : "FAIL", label, status,
                            truncate_chars(verdict.detail, kMaxDetailCharacters));
    }
    return text;
}

std::string section(std::string_view title, std::string_view lines) {
    return fmt::format("== {} ==\n{}", title, lines);
}

}  // namespace

std::string build_diagnostic_bundle(std::string_view admin_base, std::string_view lang) {
    const Language language(lang);
    const std::vector<std::string> sections{
        section(language.say("系统与客户端", "System & client"), describe_system()),
        section(language.say("tarvel 配置（config.toml）", "tarvel config (config.toml)"), describe_config(language)),
        section(language.say("本地网络环境", "Local network environment"), describe_network(language)),
        section(language.say("最近错误（本地）", "Recent errors (local)"), describe_recent_errors(language)),
        section(language.say("连接自检", "Connection self-test"), describe_selftest(admin_base, lang)),
    };
    // Every section ends its own lines, so this newline becomes a blank line between two sections.
    return join(sections, "\n");
}

}  // namespace tarvel
