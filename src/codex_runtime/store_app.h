#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/path.h"

// The Microsoft Store package of the Codex desktop app. Every call asks PowerShell afresh, which takes seconds.

namespace tarvel {

/// The suffix is derived from the publisher's certificate, so a namesake from elsewhere does not match.
inline constexpr std::string_view kStorePackageFamily = "OpenAI.Codex_2p2nqsd0c76g0";

struct StoreApp {
    bool installed = false;
    std::optional<std::string> version;  ///< May be unknown for an installed app.
};

/// The package's folder, or nullopt when the genuine package is not installed.
std::optional<Path> codex_store_install_location();

/// Never fails: what cannot be found out counts as not installed.
StoreApp detect_codex_store_app();

}  // namespace tarvel
