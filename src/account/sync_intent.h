#pragma once

#include <cstdint>

#include "base/result.h"

namespace tarvel {

/// What the user wanted for Codex's configuration at one moment.
struct SyncIntent {
    std::uint64_t generation = 0;
    bool handoff = false;
    bool personal_chatgpt = false;

    bool operator==(const SyncIntent&) const = default;
};

/// Take it before anything that takes time.
SyncIntent take_sync_intent();

/// Fails when the intent is no longer `snapshot`. Call it under `WORKSPACE_SELECTION_LOCK`, before the first write.
Result<void> check_sync_intent(const SyncIntent& snapshot);

}  // namespace tarvel
