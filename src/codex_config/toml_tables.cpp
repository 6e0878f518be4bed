/*
 * Edits scanned lines in place, one table at a time. Inline tables that stand in the way are
 * respelled as dotted keys first, so that a removal only has to drop sections by their header and
 * then the keys dotted in from further out. Lines are erased, inserted and moved on the way, so
 * pointers and iterators into the list do not survive an edit.
 */
#include "codex_config/toml_tables.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include <fmt/core.h>

#include "base/text.h"
#include "codex_config/markers.h"
#include "codex_config/toml_values.h"

namespace tarvel {
namespace {

using Kind = TomlLine::Kind;

/// Removes each header for which `is_doomed` holds, with what stands under it.
void remove_sections(TomlLines& lines, const std::function<bool(const TomlLine& header)>& is_doomed) {
    // `lines` is replaced only at the end, because `is_doomed` may compare the addresses of its
    // headers, as `remove_duplicate_tables` does.
    TomlLines kept;
    bool removing = false;
    bool past_marker = false;
    for (TomlLine& line : lines) {
        if (line.is_header()) {
            removing = is_doomed(line);
            past_marker = false;
        }
        // Set before the line is judged, so the marker itself stays, as do comments and blank
        // lines after it up to the next header.
        past_marker = past_marker || is_our_marker(line);
        // A key below a marker is still the table's. Left behind, it would join the table above.
        const bool goes = line.is_header() || line.is_key() || (!past_marker && line.kind != Kind::invalid);
        if (!removing || !goes) kept.push_back(std::move(line));
    }
    lines = std::move(kept);
}

// `a = { b = 1, c.d = 2 } # note` becomes `# note`, `a.b = 1` and `a.c.d = 2`, all still in the
// table of the old line.
TomlLines as_dotted_keys(const TomlLine& inline_table) {
    std::string text;
    const std::string_view comment = trim(std::string_view(inline_table.text).substr(inline_table.value_end));
    if (!comment.empty()) text = fmt::format("{}\n", comment);
    for (const std::string_view member : inline_table_members(inline_table.value())) {
        text += fmt::format("{}.{}\n", toml_key(inline_table.key), member);
    }
    return scan_toml(text, inline_table.table);
}

}  // namespace

bool is_key_of(const TomlLine& line, const KeyPath& table) {
    // For {a, b} this takes `b.c = 1` under `[a]` and `c = 1` under `[a.b]`, but no key under
    // `[a.b.c]`, whose table lies deeper.
    return line.is_key() && lies_in(table, line.table) && lies_in(line.full_path(), table);
}

bool defines_table(const TomlLines& lines, const KeyPath& table) {
    return std::ranges::any_of(lines,
                               [&](const TomlLine& line) { return line.opens(table) || is_key_of(line, table); });
}

void unfold_inline_tables(TomlLines& lines, const KeyPath& table) {
    const auto encloses = [&](const TomlLine& line) {
        return line.value().starts_with('{') && lies_in(table, line.full_path());
    };
    for (auto at = lines.begin(); (at = std::find_if(at, lines.end(), encloses)) != lines.end();) {
        const TomlLines dotted = as_dotted_keys(*at);
        // The search goes on at the first new line, not behind it, so nesting unfolds step by
        // step: `a = { b = { c = 1 } }`, then `a.b = { c = 1 }`, then `a.b.c = 1`.
        at = lines.insert(lines.erase(at), dotted.begin(), dotted.end());
    }
}

bool remove_table(TomlLines& lines, const KeyPath& table, SubTables sub_tables) {
    // `table` must not be empty. Only the tables around it are unfolded: if it is inline itself,
    // it is a single key line, which goes whole below.
    unfold_inline_tables(lines, KeyPath(table.begin(), table.end() - 1));
    // Counted after the unfolding, which changes the number of lines without removing the table.
    const std::size_t before = lines.size();
    remove_sections(lines, [&](const TomlLine& header) {
        return sub_tables == SubTables::remove ? lies_in(header.table, table) : header.opens(table);
    });
    std::erase_if(lines, [&](const TomlLine& line) { return is_key_of(line, table); });
    return lines.size() < before;
}

void remove_duplicate_tables(TomlLines& lines) {
    std::set<KeyPath> arrays;
    std::map<KeyPath, const TomlLine*> last_headers;
    for (const TomlLine& line : lines) {
        if (line.kind == Kind::array_header) arrays.insert(line.table);
        if (line.kind == Kind::header) last_headers[line.table] = &line;
    }
    remove_sections(lines, [&](const TomlLine& header) {
        const auto holds_header = [&](const KeyPath& array) { return lies_in(header.table, array); };
        // `at` finds an entry for each header that gets this far: an `[[array]]` header lies in
        // its own path, so the first test already spares it.
        return std::ranges::none_of(arrays, holds_header) && last_headers.at(header.table) != &header;
    });
}

void append_paragraph(TomlLines& lines, std::string_view text) {
    // Text that begins with keys continues the last table, so its lines must carry that table's
    // path.
    const KeyPath table = lines.empty() ? KeyPath() : lines.back().table;
    if (!lines.empty() && lines.back().kind != Kind::blank) lines.push_back({.table = table});
    std::ranges::move(scan_toml(text, table), std::back_inserter(lines));
}

}  // namespace tarvel
