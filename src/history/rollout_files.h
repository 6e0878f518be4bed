#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/path.h"

// Codex writes each session to a file of its own, a "rollout", somewhere below "sessions" in its home.

namespace tarvel {

/// Every ".jsonl" file below the sessions folder, by name within each folder. What cannot be listed is passed over.
/// Links are followed, and no folder is walked twice.
std::vector<Path> collect_session_files();

/// Those of them whose name begins with "rollout-".
std::vector<Path> collect_rollout_files();

/// `recorded_id`, or the file's name without its ending for a rollout that records none.
std::string session_id_of(const Path& rollout, std::string_view recorded_id);

}  // namespace tarvel
