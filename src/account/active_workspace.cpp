/*
 * Keeps the selected workspace id in the credential store and a versioned copy of it in memory.
 * Reads and writes bring the copy in line with the store through one helper, which also carries
 * out the side effects of a change. A caller can take a snapshot, work without the lock, and then
 * ask for a guard, which is granted only if the copy still equals the snapshot.
 */
#include "account/active_workspace.h"

#include "account/credential_keys.h"
#include "account/session_state.h"
#include "account/workspace_plan.h"
#include "platform/credentials.h"

namespace tarvel {
namespace {

/// What was last seen in the store. Guarded by `WORKSPACE_SELECTION_LOCK`.
ActiveWorkspace known_selection;

/// When the voice sidecar cannot be stopped the change stays unknown, so that the next read tries again.
Result<void> adopt_selection(std::optional<std::string_view> id) {
    if (known_selection.id == id) return {};
    TRY(interrupt_voice());
    known_selection.id = id;
    // Going from A to B and back to A adds 2, so an older snapshot of A no longer compares equal.
    ++known_selection.version;
    invalidate_byok_plan();
    return {};
}

Result<void> clear_selection() {
    TRY(delete_credential(kActiveWorkspaceKey));
    TRY(adopt_selection(std::nullopt));
    // Matters when the known id was already none: `adopt_selection` then returns early and leaves
    // the plan as it was.
    invalidate_byok_plan();
    return {};
}

}  // namespace

Result<ActiveWorkspace> read_active_workspace() {
    const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
    const auto stored = TRY(read_credential(kActiveWorkspaceKey));
    TRY(adopt_selection(stored));
    return known_selection;
}

std::optional<std::string> stored_workspace_id() {
    return read_credential(kActiveWorkspaceKey).value_or(std::nullopt);
}

Result<void> write_active_workspace(std::string_view id) {
    const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
    TRY(write_credential(kActiveWorkspaceKey, id));
    return adopt_selection(id);
}

Result<void> delete_active_workspace() {
    const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
    return clear_selection();
}

Result<void> deselect_workspace(std::string_view id) {
    const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
    const auto stored = TRY(read_credential(kActiveWorkspaceKey));
    // An empty store never equals `id`, so with nothing selected this succeeds and changes
    // nothing.
    return stored == id ? clear_selection() : Result<void>();
}

Result<PoisonableLock::Guard> guard_workspace_selection(const ActiveWorkspace& snapshot) {
    auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
    // Compares with the copy in memory; the store is not read again here.
    if (known_selection != snapshot) {
        return fail("workspace selection changed while configuration was syncing; discarded stale config");
    }
    return selection;
}

}  // namespace tarvel
