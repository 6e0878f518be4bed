#pragma once

#include <optional>
#include <string>

#include "base/json_fwd.h"

// Installing the desktop app, which on Windows is the Microsoft Store's job.

namespace tarvel {

/// Opens the app's Store page on a worker of its own. One "codex-install-progress" event tells how that went.
void install_codex();

struct DownloadPreflight {
    bool reachable = false;
    bool timed_out = false;
    std::optional<std::string> error;

    Json to_json() const;
};

/// Whether the app can be downloaded directly: never. The onboarding acceptance mode chooses the reason.
DownloadPreflight codex_download_preflight();

}  // namespace tarvel
