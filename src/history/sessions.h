#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_fwd.h"

namespace tarvel {

struct SessionSummary {
    std::string id;
    std::string thread_name;  ///< From Codex's index, else the beginning of the person's first prompt.
    std::optional<std::string> cwd;
    std::string first_ts;  ///< Empty when no line has a timestamp.
    std::string last_ts;
    std::uint64_t message_count = 0;  ///< The person's prompts and the model's answers.

    Json to_json() const;
};

/// The 500 sessions that were active last, the latest first. What cannot be read is left out.
std::vector<SessionSummary> codex_sessions();

}  // namespace tarvel
