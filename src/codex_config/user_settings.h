#pragma once

#include <optional>
#include <string>

#include "codex_config/compose_config.h"
#include "codex_config/toml_lines.h"

// The few settings that a sync makes inside the user's part of `config.toml`.

namespace tarvel {

inline const KeyPath kWebSearchKey{"features", "standalone_web_search"};
inline const KeyPath kDetailModeKey{"desktop", "conversationDetailMode"};

/// Makes the desktop app show the commands of each step, unless the user has chosen a third mode.
void desktop_mode_pass(TomlLines& lines);

/// `lines` without the detail mode that a sync sets, and a `[desktop]` header that it leaves empty. For a file whose
/// record of the user's own mode is lost: Codex's default is nearer to what the user had than our choice.
TomlLines without_our_settings(TomlLines lines);

/// Whether that Codex has standalone web search. A version that is not just numbers and dots does not count.
bool supports_web_search(const std::optional<std::string>& codex_version);

/// Turns web search on inside the user's `features` table, between markers. Without such a table, answers the block
/// that brings its own; else nothing.
std::string web_search_feature_pass(TomlLines& lines);

/// The effort for the top block, if that is to have one. A policy's effort removes the user's own from every table.
std::optional<std::string> choose_reasoning_effort(TomlLines& lines, const ConfigInputs& inputs, std::string_view model,
                                                   const std::optional<std::string>& previous_effort);

}  // namespace tarvel
