#include "sync/sync_session.h"

#include "account/session_state.h"

namespace tarvel {

Result<SyncSession> load_sync_session(const SyncIntent& intent) {
    auto workspace = TRY(read_active_workspace());
    auto tokens = TRY(snapshot_tokens());
    return SyncSession{std::move(tokens), std::move(workspace), intent};
}

Result<WritePermit> permit_writing(const SyncSession& session) {
    auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
    TRY(check_token_snapshot(session.tokens));
    auto selection = TRY(guard_workspace_selection(session.workspace));
    TRY(check_sync_intent(session.intent));
    return WritePermit{std::move(admission), std::move(selection)};
}

}  // namespace tarvel
