#pragma once

#include <atomic>
#include <cstdint>

#include "base/poisonable_lock.h"
#include "base/result.h"

// What lets long work notice that the session changed under it: it notes a counter when it starts, and compares it
// under the lock before it writes. Take the locks in the order given here, and hold neither during a request.

namespace tarvel {

/// Makes each reading or change of the two tokens one step.
inline PoisonableLock SESSION_ADMISSION_LOCK("voice 启动准入锁损坏");

/// Held for every change of the tokens, the active workspace, the ChatGPT login mode and the hand-off marker.
inline PoisonableLock WORKSPACE_SELECTION_LOCK("workspace selection lock poisoned");

/// Raised by signing in, signing out and revocation, but not by a refresh.
inline std::atomic<std::uint64_t> TOKEN_GENERATION;

/// Raised by whatever must make a voice start give up.
inline std::atomic<std::uint64_t> VOICE_GENERATION;

/// Raised after each change of what the user wants for Codex's configuration.
inline std::atomic<std::uint64_t> SYNC_INTENT_GENERATION;

/// Stops the voice sidecar if one runs. It is called with the two locks above held, so it must take neither.
using VoiceStop = Result<void> (*)();

/// Null is allowed, and stops nothing.
void set_voice_stop(VoiceStop stop);

/// Raises `VOICE_GENERATION`, then stops the voice sidecar, which may take some seconds.
Result<void> interrupt_voice();

}  // namespace tarvel
