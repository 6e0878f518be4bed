#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"

// Codex's own list of its sessions, "session_index.jsonl" in its home.

namespace tarvel {

inline constexpr std::string_view kUntitled = "(无标题)";

struct SessionIndexRow {
    std::string id;
    std::optional<std::string> thread_name;
    std::string updated_at;
    std::optional<std::string> cwd;  ///< Not in the index: `audit_log` takes it from the session's rollout.

    Json to_json() const;
};

/// In the file's order, in which a renamed session occurs again. What cannot be read is left out.
std::vector<SessionIndexRow> read_session_index();

/// The 200 latest rows, with their working folders.
std::vector<SessionIndexRow> audit_log();

}  // namespace tarvel
