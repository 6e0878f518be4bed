#pragma once

#include <string_view>

#include "account/active_workspace.h"
#include "account/sync_intent.h"
#include "sync/sync_flow.h"

namespace tarvel {

/// Whether a sync may configure Codex, and the state in which that was decided.
struct Takeover {
    enum class Verdict { allowed, handed_off, personal_chatgpt };

    Verdict verdict;
    ActiveWorkspace workspace;
    SyncIntent intent;
};

/// The user's wish to keep Codex holds unless the organisation forbids personal ChatGPT, which also takes that choice
/// back. Asks the admin server only when there is such a wish. Touches none of Codex's files.
Result<Takeover> decide_takeover(const SyncFlow& flow, std::string_view admin_base);

}  // namespace tarvel
