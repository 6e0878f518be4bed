#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/poisonable_lock.h"
#include "base/result.h"

// The selected workspace. Every change of it stops the voice sidecar and invalidates the BYOK plan.
// All but `stored_workspace_id` take `WORKSPACE_SELECTION_LOCK`.

namespace tarvel {

/// The selection at one moment.
struct ActiveWorkspace {
    std::optional<std::string> id;
    /// Grows with every change, so that a switch to another workspace and back is noticed too.
    std::uint64_t version = 0;

    bool operator==(const ActiveWorkspace&) const = default;
};

/// Also notices a change that was made to the store behind our back.
Result<ActiveWorkspace> read_active_workspace();

/// The stored id, with no lock and no effect. A store that fails counts as none.
std::optional<std::string> stored_workspace_id();

Result<void> write_active_workspace(std::string_view id);

Result<void> delete_active_workspace();

/// Like `delete_active_workspace`, but leaves any other workspace than `id` selected.
Result<void> deselect_workspace(std::string_view id);

/// Fails unless the selection is still `snapshot`, and then keeps it so for as long as the guard lives.
Result<PoisonableLock::Guard> guard_workspace_selection(const ActiveWorkspace& snapshot);

}  // namespace tarvel
