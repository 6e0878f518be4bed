#pragma once

#include <vector>

#include "base/clock.h"
#include "platform/path.h"
#include "plugins/app_server_reply.h"

namespace tarvel {

/// The skills that the agent at `codex_path` loads for `working_folder`, as its app server lists them.
/// Waits for two replies, for up to `reply_limit` each. Whatever the outcome, the server has gone on return.
Result<std::vector<RuntimeSkill>> list_runtime_skills(const Path& codex_path, const Path& codex_home,
                                                      const Path& working_folder,
                                                      Duration reply_limit = std::chrono::seconds(8));

}  // namespace tarvel
