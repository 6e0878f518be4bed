#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json_fwd.h"

namespace tarvel {

/// What Codex has been configured with.
struct ApplySummary {
    std::size_t models_written = 0;
    std::size_t plugins_enabled = 0;  ///< Of the local marketplace.
    std::string base_url;
    std::string config_path;
    std::optional<std::string> workspace_id;
    /// Settings of the user's with which Codex will not run as configured, each said as `refusal_text` says it.
    std::vector<std::string> codex_refusals;

    Json to_json() const;
};

/// The summary for a Codex that is left to its own ChatGPT sign-in.
ApplySummary chatgpt_native_summary();

}  // namespace tarvel
