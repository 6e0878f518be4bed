#include "app/setup.h"

#include "account/profile.h"
#include "app/autostart.h"
#include "app/main_window.h"
#include "app/tray.h"
#include "base/known_secrets.h"
#include "base/version.h"
#include "base/worker.h"
#include "codex_config/config_readers.h"
#include "codex_config/desktop_defaults.h"
#include "codex_config/leftovers.h"
#include "codex_runtime/background.h"
#include "fixtures/models_interaction.h"
#include "host/application.h"
#include "host/deep_links.h"
#include "host/update/leftovers.h"
#include "plugins/curated_source.h"
#include "sync/ensure.h"
#include "sync/held_secrets.h"

namespace tarvel {

Result<void> setup_app() {
    set_app_version(host::context().version);
    // The user may add a secret to config.toml while we run, and a page or a server quote it at once.
    learn_secrets_before_masking(learn_changed_config_secrets);
    // Before the page or the keeper can start a write of their own.
    remove_leftover_temporaries();
    record_models_interaction_event("models-app-started", std::nullopt, 0,
                                    fmt::format("package_version={};compiled_source_sha=unknown", app_version()));
    // The first look into the system's credential store opens its connection. That is paid here, while the page
    // loads, rather than by the sign-in check that the first screen waits for.
    start_worker("credential store", [] {
        remember_held_secrets();
        std::ignore = logged_in_user();
    });
    TRY(build_main_window());

    start_worker("first run", apply_first_run_autostart);
    start_worker("Codex defaults", apply_codex_defaults_once);
    host::register_url_schemes();
    remember_curated_marketplace_dir();
    start_worker("Codex pre-warm", prewarm_codex);
    start_worker("update leftovers", host::remove_update_leftovers);
    start_worker("keeper", keeper);

    TRY(build_tray());
    start_worker("tray status", [] { run_tray_status_loop(set_tray_codex_text); });
    return {};
}

}  // namespace tarvel
