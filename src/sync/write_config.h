#pragma once

#include <optional>
#include <string>

#include "account/me_config.h"
#include "account/policy.h"
#include "codex_config/byok_channels.h"
#include "codex_config/catalog.h"
#include "sync/apply_summary.h"

namespace tarvel {

/// Where Codex is to send its requests: the company's gateway, or a provider of the member's own.
struct Provider {
    MeConfig config;
    std::optional<ByokChannel> channel;  ///< The channel that `config` was made from, if any.
};

Provider channel_provider(const ByokChannel& channel);

/// Rebuilds `config.toml` for `provider`, and installs the automation skill. A text that would not parse is refused,
/// and reported to the admin server. The caller holds `SESSION_ADMISSION_LOCK`, and has written `catalog` under it.
/// The caller asks for `codex_version` before it takes that lock, since finding it out runs Windows' tools, and what
/// changes the session waits on the lock meanwhile. Without the workspace's `policy`, nothing that a policy asks for
/// is done or undone.
Result<ApplySummary> write_codex_config(const Provider& provider, const WrittenCatalog& catalog,
                                        const std::optional<WorkspacePolicy>& policy,
                                        const std::optional<std::string>& codex_version);

}  // namespace tarvel
