#include "codex_config/managed_blocks.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ranges>
#include <span>
#include <utility>

#include "base/text.h"
#include "codex_config/codex_files.h"
#include "codex_config/markers.h"
#include "codex_config/toml_tables.h"
#include "codex_config/toml_values.h"
#include "codex_config/user_settings.h"

namespace tarvel {
namespace {

using Kind = TomlLine::Kind;

const KeyPath kProviderTables[] = {kProviderTable, {"model_providers", "codex_shim"}};

bool is_top_block_key(const TomlLine& line) {
    return line.table.empty() && (selects_model(line) || line.key == KeyPath{"model_reasoning_effort"});
}

/// For each line, whether it is in a block. Any of the end markers closes one. Codex drops the end marker of our top
/// block with the table or key below it when it rewrites that: the block then ends where the keys that we write there
/// end. Any other begin marker alone opens no block.
std::vector<bool> lines_in_blocks(const TomlLines& file, std::initializer_list<ManagedBlock> blocks) {
    std::vector<bool> inside(file.size());
    std::optional<std::size_t> begin;
    const auto end_open_top_block = [&] {
        if (!begin || !is_marker(file[*begin], kTopBlock.markers.begin)) return;
        inside[*begin] = true;
        for (std::size_t line = *begin + 1; line < file.size() && is_top_block_key(file[line]); ++line) {
            inside[line] = true;
        }
    };
    for (std::size_t at = 0; at < file.size(); ++at) {
        for (const ManagedBlock& block : blocks) {
            if (is_marker(file[at], block.markers.begin)) {
                end_open_top_block();
                begin = at;
            }
            if (!begin || !is_marker(file[at], block.markers.end)) continue;
            for (std::size_t line = *std::exchange(begin, std::nullopt); line < at; ++line) inside[line] = true;
        }
    }
    end_open_top_block();
    return inside;
}

bool names_our_provider(const TomlLine& line) {
    const auto provider = toml_string_value(line.value());
    return line.key == KeyPath{"model_provider"} && provider &&
           std::ranges::any_of(kProviderTables, [&](const KeyPath& table) { return table.back() == *provider; });
}

/// Codex does not start while its catalog setting names a file that is missing, as ours is after the clean-up.
bool names_our_catalog(const TomlLine& line) {
    const auto catalog = toml_string_value(line.value());
    return line.key == KeyPath{"model_catalog_json"} && catalog &&
           replace_all(*catalog, "\\", "/").ends_with(fmt::format("/{}", kCatalogFileName));
}

/// Goes through a file section by section. A header that goes takes all its keys along, so none changes its table.
class BlockStripper {
public:
    BlockStripper(const TomlLines& file, const TableOwnership& ownership, WebSearchSwitch web_search,
                  StrayModelLines stray_model_lines)
        : file_(file),
          ownership_(ownership),
          web_search_(web_search),
          stray_model_lines_(stray_model_lines),
          in_main_block_(lines_in_blocks(file, {kTopBlock, kProviderBlock})),
          in_web_search_block_(lines_in_blocks(file, {kWebSearchBlock})) {}

    /// The markers themselves stay.
    UserConfig strip() && {
        for (auto begin = file_.begin(); begin != file_.end();) {
            const auto end = std::find_if(begin + 1, file_.end(), std::mem_fn(&TomlLine::is_header));
            strip_section({begin, end});
            begin = end;
        }
        return std::move(user_);
    }

private:
    bool in_main_block(const TomlLine& line) const { return in_main_block_[&line - file_.data()]; }
    bool in_web_search_block(const TomlLine& line) const { return in_web_search_block_[&line - file_.data()]; }

    /// Codex, when it rewrites the table, keeps the begin marker above the switch but may drop the end marker.
    bool is_our_switch(const TomlLine& line) const {
        const bool below_begin = &line != file_.data() && is_marker(*(&line - 1), kWebSearchBlock.markers.begin);
        return (in_web_search_block(line) || below_begin) && line.sets(kWebSearchKey);
    }

    bool is_our_table(std::span<const TomlLine> section) const {
        const TomlLine& header = section.front();
        if (in_web_search_block(header) && header.opens({kWebSearchKey.front()})) {
            return std::ranges::all_of(section,
                                       [&](const auto& line) { return !line.is_key() || is_our_switch(line); });
        }
        return in_main_block(header) ? ownership_.owns(section) : ownership_.is_our_server(section);
    }

    /// For a key in a table of the user's, or at the root.
    bool is_our_key(const TomlLine& line, const TomlLine& header) const {
        if (is_our_switch(line)) return web_search_ == WebSearchSwitch::remove;
        if (line.table.empty() && selects_model(line)) {
            return stray_model_lines_ == StrayModelLines::remove || in_main_block(line) || names_our_provider(line) ||
                   names_our_catalog(line);
        }
        // The top block is ours even after a table was put above it.
        const bool in_top_block = in_main_block(line) && !(header.is_header() && in_main_block(header));
        return in_top_block && (selects_model(line) || line.key == KeyPath{"model_reasoning_effort"});
    }

    void strip_section(std::span<const TomlLine> section) {
        const bool ours = is_our_table(section);
        const KeyPath& table = section.front().table;
        if (ours) user_.additions.try_emplace(table);
        for (const TomlLine& line : section) {
            if (ours && line.is_key() && line.table == table) {
                if (!is_our_switch(line) && !is_managed_key(line)) user_.additions[table].push_back(line);
            } else if (line.kind == Kind::blank && (in_main_block(line) || in_web_search_block(line))) {
                continue;
            } else if (line.is_key() ? !is_our_key(line, section.front()) : !(ours && line.is_header())) {
                keep(line);
            }
        }
    }

    /// A line that is carried out of a block brings the blank line above it along, unless there is one already.
    void keep(const TomlLine& line) {
        if (!is_sync_marker(line)) {
            const bool spaced = &line != file_.data() && (&line - 1)->kind == Kind::blank;
            if (spaced && !ends_with_blank_) user_.lines.push_back(*(&line - 1));
            ends_with_blank_ = line.kind == Kind::blank;
        }
        user_.lines.push_back(line);
    }

    const TomlLines& file_;
    const TableOwnership& ownership_;
    WebSearchSwitch web_search_;
    StrayModelLines stray_model_lines_;
    std::vector<bool> in_main_block_;
    std::vector<bool> in_web_search_block_;
    UserConfig user_;
    bool ends_with_blank_ = false;
};

/// A marker line to insert, with a line break of its own, so that the line below it stays apart.
TomlLine marker_line(std::string_view marker) {
    TomlLine line = scan_toml(marker).front();
    line.line_break = "\n";
    return line;
}

bool has_marker(const TomlLines& file, std::string_view marker) {
    return std::ranges::any_of(file, [&](const TomlLine& line) { return is_marker(line, marker); });
}

/// The lines between the markers of `block` in `written`.
TomlLines lines_of_block(const TomlLines& written, const ManagedBlock& block) {
    TomlLines lines;
    bool inside = false;
    for (const TomlLine& line : written) {
        if (is_marker(line, block.markers.end)) inside = false;
        if (inside) lines.push_back(line);
        if (is_marker(line, block.markers.begin)) inside = true;
    }
    return lines;
}

/// Puts back the end marker of our top block where Codex dropped it, below the keys that `written` sets there.
void close_top_block(TomlLines& file, const TomlLines& written) {
    const auto begin =
        std::ranges::find_if(file, [](const auto& line) { return is_marker(line, kTopBlock.markers.begin); });
    if (begin == file.end()) return;
    const auto next_marker = std::find_if(begin + 1, file.end(), is_sync_marker);
    if (next_marker != file.end() && is_marker(*next_marker, kTopBlock.markers.end)) return;
    const TomlLines ours = lines_of_block(written, kTopBlock);
    const auto we_wrote = [&](const TomlLine& line) {
        return is_top_block_key(line) &&
               std::ranges::any_of(ours, [&](const TomlLine& our_line) { return our_line.sets(line.key); });
    };
    auto end = begin + 1;
    while (end != next_marker && we_wrote(*end)) ++end;
    if (end != file.begin() && (end - 1)->line_break.empty()) (end - 1)->line_break = "\n";
    file.insert(end, marker_line(kTopBlock.markers.end));
}

/// Lines of ours that have lost their markers, and the block whose markers they get back.
struct Stretch {
    std::size_t begin;
    std::size_t end;
    const ManagedBlock* block;
};

/// Whether `line` is one of `ours`: a key with the same value, or a header of the same table.
bool is_one_of_ours(const TomlLine& line, const TomlLines& ours) {
    return std::ranges::any_of(ours, [&](const TomlLine& our_line) {
        if (line.is_key()) return line.sets(our_line.full_path()) && line.value() == our_line.value();
        return line.kind == Kind::header && our_line.opens(line.table);
    });
}

/// The lines of `file` that a sync wrote, by `written`, and that stand outside the block that it wrote them in. The
/// keys of the top block and the web-search switch count only where the block has lost its begin marker: beside a
/// whole block, a copy of them is the user's. A table of the provider block goes with the lines below its header.
std::vector<Stretch> unmarked_lines(const TomlLines& file, const TomlLines& written) {
    const TomlLines top = lines_of_block(written, kTopBlock);
    const TomlLines web_search = lines_of_block(written, kWebSearchBlock);
    const TomlLines provider = lines_of_block(written, kProviderBlock);
    const std::vector<bool> in_main_block = lines_in_blocks(file, {kTopBlock, kProviderBlock});
    const bool top_is_marked = has_marker(file, kTopBlock.markers.begin);
    const bool web_search_is_marked = has_marker(file, kWebSearchBlock.markers.begin);
    std::vector<Stretch> stray;
    for (std::size_t at = 0; at < file.size(); ++at) {
        const TomlLine& line = file[at];
        if (!top_is_marked && line.table.empty() && line.is_key() && is_one_of_ours(line, top)) {
            stray.push_back({at, at + 1, &kTopBlock});
        } else if (!web_search_is_marked && is_one_of_ours(line, web_search)) {
            stray.push_back({at, at + 1, &kWebSearchBlock});
        } else if (!in_main_block[at] && line.kind == Kind::header && is_one_of_ours(line, provider)) {
            const auto end = std::find_if(file.begin() + static_cast<std::ptrdiff_t>(at) + 1, file.end(),
                                          std::mem_fn(&TomlLine::is_header));
            stray.push_back({at, static_cast<std::size_t>(end - file.begin()), &kProviderBlock});
        }
    }
    return stray;
}

void comment_out(TomlLine& line) {
    line = {.kind = Kind::comment, .text = "# " + replace_all(line.text, "\n", "\n# "), .table = line.table};
}

}  // namespace

bool selects_model(const TomlLine& line) {
    return line.key.size() == 1 && is_one_of(line.key[0], {"model", "model_provider", "model_catalog_json"});
}

UserConfig strip_managed_blocks(const TomlLines& file, const TableOwnership& ownership, WebSearchSwitch web_search,
                                StrayModelLines stray_model_lines) {
    UserConfig user = BlockStripper(file, ownership, web_search, stray_model_lines).strip();
    for (const KeyPath& table : kProviderTables) {
        if (!defines_table(user.lines, table)) continue;
        remove_table(user.lines, table, SubTables::keep);
        user.additions.try_emplace(table);
    }
    std::erase_if(user.lines, is_sync_marker);
    return user;
}

TomlLines with_orphaned_additions(UserConfig user) {
    for (auto& [table, keys] : user.additions) {
        const bool needs_our_keys = is_one_of(table.front(), {"model_providers", "mcp_servers", "marketplaces"});
        if (needs_our_keys && !defines_table(user.lines, table)) {
            for (TomlLine& line : user.lines) {
                if ((line.is_header() || line.is_key()) && lies_in(line.table, table)) comment_out(line);
            }
        }
        if (keys.empty()) continue;
        if (needs_our_keys) std::ranges::for_each(keys, comment_out);
        const std::string header = needs_our_keys ? "" : fmt::format("[{}]\n", toml_key(table));
        append_paragraph(user.lines, header + join_lines(keys));
    }
    return std::move(user.lines);
}

bool mark_our_lines(TomlLines& file, const TomlLines& written) {
    const std::size_t lines_before = file.size();
    close_top_block(file, written);
    for (const auto& [begin, end, block] : std::views::reverse(unmarked_lines(file, written))) {
        if (file[end - 1].line_break.empty()) file[end - 1].line_break = "\n";
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(end), marker_line(block->markers.end));
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(begin), marker_line(block->markers.begin));
    }
    return file.size() != lines_before;
}

bool is_managed(const TomlLines& file) {
    return std::ranges::any_of(file, is_sync_marker) ||
           std::ranges::any_of(kProviderTables, [&](const KeyPath& table) { return defines_table(file, table); });
}

}  // namespace tarvel
