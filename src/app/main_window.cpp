#include "app/main_window.h"

#include "activity/startup_log.h"
#include "app/autostart.h"
#include "embedded/auto_click.h"
#include "embedded/boot_watchdog.h"
#include "fixtures/models_interaction.h"
#include "fixtures/onboarding.h"
#include "fixtures/switches.h"
#include "host/application.h"

namespace tarvel {
namespace {

constexpr std::string_view kDebuggingArguments =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --remote-debugging-port=9222";

/// In an acceptance mode nobody sits at the window, so the program makes the first click itself.
void drive_acceptance_mode() {
    const auto auto_click = [](std::string_view arguments) {
        run_in_page(fmt::format("(() => {{ {} autoClick({}); }})();", kAutoClickScript, arguments));
    };
    record_models_interaction_event("models-webview-page-load-finished", std::nullopt, 0, "window=main");
    if (codex_onboarding_fixture_mode()) {
        auto_click(R"("codex-onboarding-mac-install", "__tarvelCodexOnboardingAutoClickStarted")");
    } else if (models_interaction_fixture_mode()) {
        record_models_interaction_event("models-navigation-hook-installed", std::nullopt, 0, "selector=nav-models");
        auto_click(R"("nav-models")");
    }
}

void on_main_page_load(PageLoad stage) {
    record_webview_boot_stage(stage == PageLoad::started ? "page-load-started" : "page-load-finished");
    if (stage == PageLoad::finished) drive_acceptance_mode();
}

}  // namespace

Result<void> build_main_window() {
    host::MainWindow window{
        .title = "Tarvel",
        .page = "index.html",
        .size = {960, 640},
        .minimum_size = {720, 480},
        .visible = is_manual_launch(),
        .init_script = std::string(kBootWatchdogScript),
        .on_page_load = on_main_page_load,
        .on_close_requested = hide_window,
    };
    if (activity_acceptance_enabled()) window.browser_arguments = kDebuggingArguments;

    record_webview_boot_stage("window-build-started");
    auto opened = host::open_main_window(window);
    if (opened) {
        record_webview_boot_stage("window-built");
    } else {
        record_webview_boot_stage("window-build-failed", kHostDetail);
    }
    return opened;
}

}  // namespace tarvel
