#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

/// Has the rollouts that name another provider name ours, so that Codex resumes them through the gateway, with
/// `default_model` in place of a model that is not allowed. Answers how many files it rewrote.
/// A file that Codex may still be writing waits for a later call. A failure is a diagnostic line, and leaves the file
/// as it was.
std::size_t migrate_rollouts_to_managed_provider(const std::vector<std::string>& allowed_models,
                                                 std::string_view default_model);

}  // namespace tarvel
