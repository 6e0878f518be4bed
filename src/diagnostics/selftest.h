#pragma once

#include <string_view>
#include <vector>

#include "diagnostics/selftest_step.h"

namespace tarvel {

/// Stands for the workspace when none is selected.
inline constexpr std::string_view kServerDefaultWorkspace = "server-default";

/// Follows the road of a Codex request in five steps: the sign-in, the workspace's configuration, `config.toml`, the
/// gateway token and a model's answer. It ends early when one of the first two fails. Blocks, and may refresh the
/// tokens. No detail holds a token.
std::vector<SelftestStep> run_gateway_selftest(std::string_view admin_base, std::string_view lang);

}  // namespace tarvel
