#pragma once

#include "account/active_workspace.h"
#include "account/sync_intent.h"
#include "account/tokens.h"
#include "base/poisonable_lock.h"
#include "base/result.h"

// Work that fetches and then writes Codex's files does so in three steps: it notes whom it works for, it fetches with
// no lock held, and it asks for a permit to write, which it gets only if nothing has overtaken it.

namespace tarvel {

struct SyncSession {
    TokenSnapshot tokens;
    ActiveWorkspace workspace;
    SyncIntent intent;
};

/// Fails when nobody is signed in.
Result<SyncSession> load_sync_session(const SyncIntent& intent);

/// While it lives, the tokens, the workspace and the intent stay as they are, and no other sync writes.
struct WritePermit {
    PoisonableLock::Guard admission;
    PoisonableLock::Guard selection;
};

/// Fails when the tokens, the workspace or the intent are no longer those of `session`.
Result<WritePermit> permit_writing(const SyncSession& session);

}  // namespace tarvel
