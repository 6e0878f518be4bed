#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tarvel {

/// Switches between the user's own ChatGPT subscription and the organisation's channel, and Codex's files with it.
/// Switching on is refused where the policy forbids it. Switching off also ends a hand-off, and succeeds even if the
/// sync that follows does not. Call it with no lock held. Answers what the user is to know of the hand-back, in the
/// page's `lang`, if anything.
Result<std::optional<std::string>> set_chatgpt_login(bool enabled, const std::optional<std::string>& lang);

/// `keychain_set` and `keychain_delete`, and where that changes the workspace while personal ChatGPT is chosen, the
/// new workspace's policy decides at once whether the choice stands. Call them with no lock held.
Result<void> set_choice_entry(std::string_view key, std::string_view value);
Result<void> delete_choice_entry(std::string_view key);

}  // namespace tarvel
