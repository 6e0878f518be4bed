#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

// Codex's `AGENTS.md` has two parts: our marked block, which the settings page edits, and the user's own text, which
// follows the user between machines. Each writer keeps the other's part, and neither overwrites an unreadable file.

namespace tarvel {

/// The trimmed content of the block. Nullopt when there is none or the file cannot be read.
std::optional<std::string> get_agents_md();

/// Replaces the block, or removes it for blank `content`, which may not hold a marker. Answers a message for the user.
Result<std::string> set_agents_md(std::string_view content);

/// Takes the block out, and the file too when the user has no text in it. Answers whether there was a block.
Result<bool> remove_agents_md_block();

/// The user's own text, trimmed. Empty without a file or a Codex home.
Result<std::string> read_agents_md_user_text();

/// Is handed the user's own text, trimmed, just before it is replaced; a failure leaves the file as it was.
using ReplacedTextKeeper = std::function<Result<void>(std::string_view replaced)>;

/// Replaces the user's own text, below the block. Text that holds a marker is refused as `set_agents_md` refuses it.
Result<void> write_agents_md_block(std::string_view user_text, const ReplacedTextKeeper& keep = {});

/// Saves `text` beside `AGENTS.md` in the file `stem`.md, or `stem`-2.md and so on: an earlier one is never
/// overwritten, unless it holds the same text. `stem` says what the text is. Answers the file's path.
Result<Path> keep_agents_md_text(std::string_view text, std::string_view stem);

}  // namespace tarvel
