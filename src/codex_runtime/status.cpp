#include "codex_runtime/status.h"

#include <algorithm>
#include <mutex>

#include "base/json.h"
#include "codex_runtime/store_app.h"
#include "fixtures/models_interaction.h"
#include "fixtures/onboarding.h"
#include "platform/process.h"

namespace tarvel {
namespace {

enum class Detection { remembered, afresh };

bool image_runs(std::string_view image) {
    const auto run = run_to_end({.program = "tasklist", .args = {"/FI", fmt::format("IMAGENAME eq {}", image), "/NH"}});
    return run && run->output.contains(image);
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

Json CodexStatus::to_json() const {
    return {{"installed", installed}, {"version", version}, {"running", running}, {"auto_update", auto_update}};
}

bool codex_running() {
    return std::ranges::any_of(kDesktopImages, image_runs);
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
