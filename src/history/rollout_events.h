#pragma once

#include <cstddef>
#include <vector>

#include "activity/activity_log.h"

namespace tarvel {

/// An "llm.message" for each answer and an "llm.error" for each failed turn that Codex recorded, heartbeats aside:
/// the newest rollout first, each in its own order, until there are `limit`. Of a rollout that holds more than fit, its
/// newest are kept. What cannot be read is left out.
std::vector<ActivityEvent> collect_rollout_events(std::size_t limit);

}  // namespace tarvel
