#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codex_config/byok_channels.h"
#include "sync/apply_summary.h"

// The member's own provider keys. Each of these is refused unless `plan` is the personal plan that the last sync
// confirmed for the active workspace. Call them with no lock held.

namespace tarvel {

Result<ByokChannels> list_byok_channels(std::string_view plan);

/// Answers the list in its normal form. Codex follows it from the next sync on.
Result<ByokChannels> save_byok_channels(const ByokChannels& channels, std::string_view plan);

/// Saves, and configures Codex at once with the first enabled direct channel. Without one, Codex's files stay as they
/// are and the summary is empty, unless they still hold the key of a channel: then Codex goes back to the gateway, or,
/// where that fails, loses our provider and with it the key.
Result<ApplySummary> apply_byok_channels(const ByokChannels& channels, std::string_view plan);

/// Configures Codex with a provider exactly as given. Nothing is stored, so it lasts until the next sync.
/// In the personal ChatGPT mode, it hands Codex back instead.
Result<ApplySummary> apply_byok_config(const std::string& base_url, const std::string& api_key,
                                       const std::vector<std::string>& models, std::string_view plan);

}  // namespace tarvel
