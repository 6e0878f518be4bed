#pragma once

#include "voice/supervisor.h"

namespace tarvel {

/// Starts the voice sidecar, provided that we manage Codex and its files hold the active workspace's gateway.
/// Any stop, sync or change of the session meanwhile cancels it.
Result<VoiceStatus> start_voice();

/// Stops the sidecar and removes its block. Every step runs, and the first failure is the result.
Result<VoiceStatus> stop_voice();

}  // namespace tarvel
