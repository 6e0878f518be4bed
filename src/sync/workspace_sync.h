#pragma once

#include <string_view>

#include "sync/apply_summary.h"
#include "sync/sync_flow.h"
#include "sync/sync_session.h"

namespace tarvel {

struct SyncOutcome {
    ApplySummary summary;
    bool token_changed;  ///< Whether `config.toml` held another token before than it does now, or none.
};

/// The heart of both syncs: fetches what the admin server has for the session's workspace, and brings Codex's files in
/// line with it. Writes nothing if the session is overtaken meanwhile. After a later failure, the files written so far
/// stay. Call it with no lock held.
Result<SyncOutcome> sync_workspace(const SyncFlow& flow, std::string_view admin_base, SyncSession session);

}  // namespace tarvel
