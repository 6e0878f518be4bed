/*
 * Keeps a marked block and the user's own text side by side in one AGENTS.md. A change reads the
 * file, splits it into the two parts, replaces one and writes both back, all under one lock so
 * that two changes do not undo each other. Text that contains a marker is refused before it gets
 * that far. The reading functions return one part without its markers or outer white space.
 */
#include "codex_config/agents_md.h"

#include <mutex>
#include <utility>

#include "base/text.h"
#include "codex_config/codex_files.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

constexpr std::string_view kBegin = "<!-- >>> tarvel managed (AGENTS.md) >>> -->";
constexpr std::string_view kEnd = "<!-- <<< tarvel managed (AGENTS.md) <<< -->";
constexpr std::string_view kMarkerInContentText = "内容不能包含 tarvel 的 AGENTS.md 标记行";

/// The settings page, the preference sync and the clean-up each change one part and carry the other over.
std::mutex agents_md_mutex;

struct AgentsMd {
    std::string block;  ///< With its markers. Empty when there is none.
    std::string user_text;
};

AgentsMd split_agents_md(const std::string& text) {
    const std::size_t begin = text.find(kBegin);
    const std::size_t end = text.find(kEnd);
    // Without both markers in this order the whole file counts as the user's text, so nothing of
    // it is lost on the next write.
    if (begin == text.npos || end == text.npos || end < begin + kBegin.size()) return {.user_text = text};
    const std::size_t after = end + kEnd.size();
    return {text.substr(begin, after - begin), text.substr(0, begin) + text.substr(after)};
}

Result<AgentsMd> read_agents_md(const Path& path) {
    const auto text = TRY(read_text_file(path));
    // A file without text to read gives two empty parts, while a read error is passed on.
    return split_agents_md(text.value_or(""));
}

Result<void> write_agents_md(const Path& path, const AgentsMd& parts) {
    TRY(create_folders(path.parent_path()));
    const std::string body = fmt::format("{}\n\n{}", parts.block, trim(parts.user_text));
    // The block goes first, wherever it stood before. The outer trim removes the blank lines left
    // by an empty part: no block and "x" give "x\n".
    return replace_file(path, fmt::format("{}\n", trim(body)));
}

/// A marker inside either part would split the block when the file is read next.
bool holds_marker(std::string_view text) {
    return text.contains(kBegin) || text.contains(kEnd);
}

// `part` selects the member to replace; the other is written back as it was read. If `keep` fails,
// the file is not written. `keep` runs under the lock, so it must not call a function that takes
// `agents_md_mutex`.
Result<Path> replace_part(std::string AgentsMd::* part, std::string text, const ReplacedTextKeeper& keep = {}) {
    const std::scoped_lock lock(agents_md_mutex);
    const Path path = TRY(require_home(agents_md_path()));
    AgentsMd parts = TRY(read_agents_md(path));
    // Under the lock, so that an edit made since the caller read the file is what gets kept.
    if (keep) TRY(keep(trim(parts.*part)));
    parts.*part = std::move(text);
    TRY(write_agents_md(path, parts));
    return path;
}

}  // namespace

std::optional<std::string> get_agents_md() {
    const auto path = agents_md_path();
    // A file that cannot be read counts as one without a block.
    const std::string block = path ? read_agents_md(*path).value_or(AgentsMd()).block : "";
    if (block.empty()) return std::nullopt;
    return std::string(trim(block.substr(kBegin.size(), block.size() - kBegin.size() - kEnd.size())));
}

Result<std::string> set_agents_md(std::string_view content) {
    if (holds_marker(content)) return fail(kMarkerInContentText);
    // Blank content makes an empty block, which takes the markers out of the file too.
    const std::string block = is_blank(content) ? "" : fmt::format("{}\n{}\n{}", kBegin, trim(content), kEnd);
    const Path path = TRY(replace_part(&AgentsMd::block, block));
    return fmt::format("AGENTS.md 已更新 → {}", path_text(path));
}

Result<bool> remove_agents_md_block() {
    const std::scoped_lock lock(agents_md_mutex);
    const auto path = agents_md_path();
    if (!path) return false;
    AgentsMd parts = TRY(read_agents_md(*path));
    if (parts.block.empty()) return false;
    // Only the block was in the file, so the file goes as a whole instead of staying behind empty.
    if (is_blank(parts.user_text)) return remove_path(*path);
    parts.block.clear();
    TRY(write_agents_md(*path, parts));
    return true;
}

Result<std::string> read_agents_md_user_text() {
    const auto path = agents_md_path();
    if (!path) return "";
    const AgentsMd parts = TRY(read_agents_md(*path));
    return std::string(trim(parts.user_text));
}

Result<void> write_agents_md_block(std::string_view user_text, const ReplacedTextKeeper& keep) {
    if (holds_marker(user_text)) return fail(kMarkerInContentText);
    // Replaces the text outside the markers and carries the block over.
    TRY(replace_part(&AgentsMd::user_text, std::string(user_text), keep));
    return {};
}

// Tries "stem.md", "stem-2.md", "stem-3.md" and so on until a name is free or its file already
// holds this text, so keeping the same text twice makes no second copy. It takes no lock and can
// therefore run inside a `keep` call.
Result<Path> keep_agents_md_text(std::string_view text, std::string_view stem) {
    const Path folder = TRY(require_home(agents_md_path())).parent_path();
    const std::string content = fmt::format("{}\n", trim(text));
    for (int number = 1;; ++number) {
        const std::string suffix = number == 1 ? "" : fmt::format("-{}", number);
        const Path path = folder / fmt::format("{}{}.md", stem, suffix);
        if (!path_exists(path)) {
            TRY(replace_file(path, content));
            return path;
        }
        // An unreadable file compares as different, and the next number is tried.
        if (read_text_file(path).value_or(std::nullopt) == content) return path;
    }
}

}  // namespace tarvel
