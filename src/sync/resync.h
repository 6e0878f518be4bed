#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"
#include "base/result.h"

// The quiet sync, which the page runs often. It writes what the full sync writes, but never hands Codex back: where
// the user has taken it, it fails with "HANDOFF" or "CHATGPT_MODE". Call these with no lock held.

namespace tarvel {

struct ResyncResult {
    std::string base_url;
    std::string config_path;
    std::size_t models = 0;
    std::optional<std::string> workspace_id;
    bool token_changed = false;               ///< A running Codex then still has the old one.
    std::vector<std::string> codex_refusals;  ///< As in `ApplySummary`.

    Json to_json() const;
};

/// For a workspace switch: fails unless `workspace` is the one that is stored as active.
Result<ResyncResult> resync_config_ws(std::string_view admin_base, std::string_view workspace);

/// For whichever workspace is active. Only a failure or a new token reaches the activity log.
/// Answers the `ResyncResult` as an event carries it.
Result<Json> resync_config_worker(std::string_view admin_base);

}  // namespace tarvel
