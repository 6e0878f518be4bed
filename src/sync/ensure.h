#pragma once

#include <string_view>

#include "base/result.h"
#include "sync/apply_summary.h"

// The full sync, which makes Codex what the user and the organisation want it to be. Call these with no lock held.

namespace tarvel {

/// Configures Codex for the active workspace, unless the user has taken it back and may: after a hand-off nothing is
/// touched, and in the personal ChatGPT mode our configuration is removed. Both answer `chatgpt_native_summary`.
Result<ApplySummary> ensure_codex_config(std::string_view admin_base);

/// `ensure_codex_config` at the page's request. Records the outcome in the activity log, and answers it as the payload
/// of "config-applied".
Json apply_codex_config_worker(std::string_view admin_base);

/// Runs `ensure_codex_config` 90 seconds from now and then every five minutes, whenever somebody is signed in.
[[noreturn]] void keeper();

}  // namespace tarvel
