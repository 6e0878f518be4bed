#include "codex_runtime/status.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "base/json.h"
#include "base/json_fields.h"
#include "base/text.h"
#include "codex_runtime/program_kind.h"
#include "codex_runtime/store_app.h"
#include "fixtures/models_interaction.h"
#include "fixtures/onboarding.h"
#include "platform/process.h"

namespace tarvel {
namespace {

enum class Detection { remembered, afresh };

/// A line of `tasklist`: the image name as the program's file spells it, and the process id.
struct ListedProcess {
    std::string image;
    std::string pid;

    auto operator<=>(const ListedProcess&) const = default;
};

/// The processes of an image, which Windows matches without regard to case.
std::vector<ListedProcess> listed_processes(std::string_view image) {
    const auto run = run_to_end({.program = "tasklist", .args = {"/FI", fmt::format("IMAGENAME eq {}", image), "/NH"}});
    if (!run) return {};
    const std::string output = console_text(run->output);
    std::vector<ListedProcess> listed;
    for (const std::string_view line : split_lines(output)) {
        const std::string_view text = trim(line);
        if (text.size() <= image.size() || !equals_ignoring_ascii_case(text.substr(0, image.size()), image)) continue;
        const std::string_view rest = trim(text.substr(image.size()));
        const std::string_view pid = rest.substr(0, rest.find(' '));
        if (!pid.empty() && std::ranges::all_of(pid, is_ascii_digit))
            listed.push_back({std::string(text.substr(0, image.size())), std::string(pid)});
    }
    return listed;
}

// No agent goes by this name.
bool chatgpt_runs() {
    return !listed_processes("ChatGPT.exe").empty();
}

// Agents go by the app's name, and only their programs tell them apart, which takes a PowerShell. A process keeps
// its program for life, so each is asked about once, and the answers of those that have ended are dropped.
bool codex_app_runs() {
    static std::mutex mutex;
    static std::map<ListedProcess, bool> known;

    const std::vector<ListedProcess> listed = listed_processes("Codex.exe");
    const auto is_listed = [&](const ListedProcess& process) {
        return std::ranges::find(listed, process) != listed.end();
    };
    const std::scoped_lock lock(mutex);
    std::erase_if(known, [&](const auto& entry) { return !is_listed(entry.first); });
    if (std::ranges::any_of(listed, [&](const ListedProcess& process) { return !known.contains(process); })) {
        // One that PowerShell did not see is asked about again next time.
        for (const ProcessPath& process : codex_named_processes()) {
            const auto row = std::ranges::find(listed, process.pid, &ListedProcess::pid);
            if (row != listed.end()) known.try_emplace(*row, runs_desktop_app(process));
        }
    }
    return std::ranges::any_of(known, [](const auto& entry) { return entry.second; });
}

StoreApp store_app(Detection detection) {
    static std::mutex mutex;
    static std::optional<StoreApp> remembered;

    const std::scoped_lock lock(mutex);
    if (detection == Detection::afresh || !remembered) remembered = detect_codex_store_app();
    return *remembered;
}

std::optional<CodexStatus> acceptance_status() {
    if (models_interaction_fixture_mode()) {
        return CodexStatus{.installed = true,
                           .version = models_interaction_candidate_version(),
                           .running = true,
                           .auto_update = false};
    }
    const auto onboarding = codex_onboarding_fixture_mode();
    if (onboarding == "installed") return CodexStatus{.installed = true, .version = "acceptance-fixture"};
    if (onboarding) return CodexStatus{};
    return std::nullopt;
}

CodexStatus read_status(Detection detection) {
    if (auto fixed = acceptance_status()) return *fixed;
    const StoreApp app = store_app(detection);
    return {.installed = app.installed, .version = app.version, .running = codex_running()};
}

}  // namespace

TARVEL_JSON_WRITER(CodexStatus, installed, version, running, auto_update)

bool codex_running() {
    return codex_app_runs() || chatgpt_runs();
}

Result<void> require_codex_closed() {
    if (codex_running()) return fail("CODEX_RUNNING");
    return {};
}

CodexStatus codex_status() {
    return read_status(Detection::remembered);
}

CodexStatus redetect_codex() {
    return read_status(Detection::afresh);
}

}  // namespace tarvel
