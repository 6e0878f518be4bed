// Lets the Codex agent, or a person, manage the scheduled automations of the Codex desktop app.

#include <array>
#include <iostream>

#include "actions.h"
#include "automation/quoting.h"
#include "base/text.h"
#include "flags.h"
#include "mcp.h"
#include "platform/environment.h"

namespace tarvel::automation {
namespace {

constexpr std::string_view kLongUsage =
    "tarvel-automation <create|update|delete|list|mcp> [flags]  —— "
    "管理 Codex 定时任务（automation/Scheduled）；mcp = MCP stdio server 模式";

constexpr auto mutFlags = std::to_array<Flag>({
    {"cwd", nullptr, "working dir (repeatable)"},
    {"id", &Input::ID, "automation id (update)"},
    {"model", &Input::Model, "model slug (optional)"},
    {"name", &Input::Name, "task name"},
    {"project-id", &Input::ProjectID,
     "target project path (create: required for project automations, falls back to first --cwd)"},
    {"prompt", &Input::Prompt, "instruction the agent runs at trigger time"},
    {"reasoning-effort", &Input::ReasoningEffort, "low|medium|high (optional)"},
    {"rrule", &Input::RRule, "iCalendar RRULE, e.g. FREQ=DAILY;BYHOUR=9;BYMINUTE=0 (local time)"},
    {"target-type", &Input::TargetType, "target type, default project"},
});
constexpr auto kDeleteFlags = std::to_array<Flag>({{"id", &Input::ID, "automation id"}});

struct Subcommand {
    std::string_view name;
    const Action& action;
    std::span<const Flag> flags;
    std::string_view incomplete_text;
};

constexpr auto kSubcommands = std::to_array<Subcommand>({
    {"create", kCreate, mutFlags, "create: --name, --prompt and --rrule are required"},
    {"update", kUpdate, mutFlags, "update: --id is required"},
    {"delete", kDelete, kDeleteFlags, "delete: --id is required"},
    {"list", kList, {}, ""},
});

int die(std::string_view text) {
    std::cerr << text << '\n';
    return 1;
}

int succeed(std::string_view report) {
    std::cout << report << (report.ends_with('\n') ? "" : "\n");
    return 0;
}

int run_subcommand(const Subcommand& subcommand, std::span<const std::string> arguments) {
    const auto in = parse_flags(subcommand.flags, arguments);
    if (!in) {
        const auto& mistake = in.error().mistake;
        std::cerr << (mistake ? *mistake + '\n' : "") << usage_listing(subcommand.name, subcommand.flags);
        return mistake ? 2 : 0;
    }
    if (!subcommand.action.is_complete(*in)) return die(subcommand.incomplete_text);
    const auto report = subcommand.action.run(*in);
    return report ? succeed(*report) : die(report.error());
}

int run(std::span<const std::string> arguments) {
    if (arguments.empty()) return die("usage: tarvel-automation <create|update|delete|list> [flags]");
    const std::string& word = arguments.front();
    if (is_one_of(word, {"-h", "help", "--help"})) return succeed(kLongUsage);
    if (word == "mcp") return runMCP();
    const auto* const subcommand = std::ranges::find(kSubcommands, word, &Subcommand::name);
    if (subcommand != kSubcommands.end()) return run_subcommand(*subcommand, arguments.subspan(1));
    return die(fmt::format("unknown subcommand {} (want create|update|delete|list|mcp)", in_quotes(word)));
}

}  // namespace
}  // namespace tarvel::automation

int main() {
    tarvel::prepare_standard_streams();
    return tarvel::automation::run(tarvel::program_arguments());
}
