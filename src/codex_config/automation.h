#pragma once

#include <optional>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

// The automation sidecar, which Codex starts as an MCP server. We only tell Codex about it.

namespace tarvel {

/// The sidecar's name, which is also the name of its entry among Codex's MCP servers.
inline constexpr std::string_view kAutomationServerName = "tarvel-automation";

/// The sidecar, when it lies beside this program.
std::optional<Path> automation_exe_path();

/// Writes the skill that teaches the agent to use the sidecar, if there is a sidecar. A skill of the user's under the
/// same name stays. Failures are silent: the next sync tries again.
void install_automation_skill(const Path& codex_home, const std::optional<Path>& sidecar = automation_exe_path());

/// Removes the skill that we wrote, and leaves one of the user's. Answers whether there was one of ours.
Result<bool> remove_automation_skill(const Path& codex_home);

}  // namespace tarvel
