#pragma once

#include "platform/path.h"

namespace tarvel {

/// Whether Codex started the session by itself, for a routine heartbeat. False when the rollout cannot be read.
bool is_heartbeat_session(const Path& rollout);

}  // namespace tarvel
