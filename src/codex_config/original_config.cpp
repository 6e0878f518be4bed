#include "codex_config/original_config.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "base/json_read.h"
#include "base/text.h"
#include "codex_config/codex_files.h"
#include "codex_config/hand_back.h"
#include "codex_config/line_merge.h"
#include "codex_config/managed_blocks.h"
#include "codex_config/managed_tables.h"
#include "codex_config/markers.h"
#include "codex_config/mcp_servers.h"
#include "codex_config/toml_tables.h"
#include "codex_config/toml_values.h"
#include "codex_config/user_settings.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

/// The user's part as it would be given back (`original`), and as the last sync left it (`synced`). Model lines that
/// the user writes again while we manage the file are the user's, and win over those that are kept.
struct KeptConfig {
    std::string original;
    std::string synced;
    /// A record that could not be used, when `original` is only the best that was known then.
    std::optional<UnusableRecord> unusable_record;
    /// Our blocks as the last sync wrote them, markers included, less our provider's table, which holds the token.
    std::string blocks;
};

/// What our folder holds for one `config.toml`. Only a missing record is none.
struct Record {
    std::optional<KeptConfig> kept;
    /// The one that `kept` tells of, or one set aside just now, whose settings its caller reads in the file.
    std::optional<UnusableRecord> unusable;
};

/// The settings of the user's that a sync takes out or changes, which come back only from the record.
const std::array<KeyPath, 6> kSettingsInOurHands{KeyPath{"model"},
                                                 KeyPath{"model_provider"},
                                                 KeyPath{"model_catalog_json"},
                                                 KeyPath{"model_reasoning_effort"},
                                                 kDetailModeKey,
                                                 kWebSearchKey};

/// The names of those of `kSettingsInOurHands` that `chosen` picks, in their order.
std::vector<std::string> setting_names(const std::function<bool(const KeyPath&)>& chosen) {
    std::vector<std::string> names;
    for (const KeyPath& setting : kSettingsInOurHands) {
        if (chosen(setting)) names.push_back(toml_key(setting));
    }
    return names;
}

constexpr std::string_view kOtherCodexHome = "other_codex_home";

std::optional<Path> record_path() {
    return per_user_dir().transform([](const Path& folder) { return folder / "config-original.json"; });
}

/// Beside the record, under a name that nothing has yet: it is never overwritten.
Result<Path> set_aside(const Path& record) {
    for (int number = 1;; ++number) {
        const Path aside = record.parent_path() /
                           fmt::format("config-original.damaged{}.json", number == 1 ? "" : fmt::format("-{}", number));
        if (TRY(link_info(aside))) continue;
        TRY(rename_path(record, aside));
        return aside;
    }
}

/// The record that `record` tells of, which an earlier sync set aside. One of an earlier version names no settings.
std::optional<UnusableRecord> unusable_record_in(const Json& record) {
    return text_member(record, "damaged_record").transform([&](const std::string& where) {
        const auto settings = read_json<std::vector<std::string>>(member_or_null(record, "damaged_record_settings"));
        const bool elsewhere = text_member(record, "damaged_record_kind") == kOtherCodexHome;
        return UnusableRecord{
            .path = where,
            .kind = elsewhere ? UnusableRecord::Kind::other_codex_home : UnusableRecord::Kind::damaged,
            .settings = settings.value_or(setting_names([](const KeyPath&) { return true; }))};
    });
}

/// A record that cannot be read, is not one, or was kept for another Codex home is set aside first.
Result<Record> read_record(const Path& config) {
    const Path path = TRY(require_home(record_path()));
    if (!TRY(link_info(path))) return Record{};
    const Json record = parse_json(read_text_file(path).value_or(std::nullopt).value_or("")).value_or(Json());
    auto original = text_member(record, "original");
    auto synced = text_member(record, "synced");
    const auto kept_for = text_member(record, "config");
    if (kept_for != path_text(config) || !original || !synced) {
        const bool elsewhere = kept_for && original && synced;
        return Record{.unusable = UnusableRecord{
                          .path = TRY(set_aside(path)),
                          .kind = elsewhere ? UnusableRecord::Kind::other_codex_home : UnusableRecord::Kind::damaged}};
    }
    // One kept by an earlier version has only the lines of our top block.
    const auto top = text_member(record, "top").transform([](const std::string& lines) {
        return fmt::format("{}\n{}\n{}", kTopBlock.markers.begin, lines, kTopBlock.markers.end);
    });
    auto blocks = text_member(record, "blocks");
    auto unusable = unusable_record_in(record);
    return Record{.kept = KeptConfig{std::move(*original), std::move(*synced), unusable,
                                     std::move(blocks).value_or(top.value_or(""))},
                  .unusable = unusable};
}

Result<void> write_record(const Path& config, const KeptConfig& kept) {
    const Path path = TRY(require_home(record_path()));
    TRY(create_folders(path.parent_path()));
    Json record{
        {"config", path_text(config)}, {"original", kept.original}, {"synced", kept.synced}, {"blocks", kept.blocks}};
    if (const auto& unusable = kept.unusable_record) {
        record["damaged_record"] = path_text(unusable->path);
        record["damaged_record_settings"] = unusable->settings;
        if (unusable->kind == UnusableRecord::Kind::other_codex_home) record["damaged_record_kind"] = kOtherCodexHome;
    }
    return replace_file(path, json_text(record), Readers::owner_only);
}

/// Lines that the merge brought in from elsewhere get the line break that the user's text uses, and the text ends as
/// the user's did.
std::string joined(const std::vector<MergedLine>& merged, const TomlLines& original) {
    const std::string usual_break = !original.empty() && original.front().line_break == "\r\n" ? "\r\n" : "\n";
    const std::string last_break = original.empty() ? "\n" : original.back().line_break;
    std::string text;
    for (std::size_t at = 0; at < merged.size(); ++at) {
        const TomlLine& line = merged[at].line;
        const bool keeps_break = merged[at].source != MergedLine::Source::theirs && !line.line_break.empty();
        text += line.text;
        text += at + 1 == merged.size() ? last_break : keeps_break ? line.line_break : usual_break;
    }
    return text;
}

using Kind = TomlLine::Kind;

/// The lines of a text, looked up at once: a file of thousands of tables is asked about each of its lines.
class LineIndex {
public:
    explicit LineIndex(const TomlLines& lines) {
        for (const TomlLine& line : lines) {
            forms_.emplace(line.table, same_form(line));
            if (line.is_key() && !line.value().starts_with('{')) plainly_set_.insert(line.full_path());
            if (line.kind == Kind::header) plainly_set_.insert(line.table);
        }
    }

    /// Whether one of the lines says what `line` says, in the same table, whatever their line breaks.
    bool has(const TomlLine& line) const { return forms_.contains({line.table, same_form(line)}); }

    /// Whether a line opens `path`, or sets it to a value that is not an inline table, which no unfolding takes away:
    /// then `sets_in_any_form` holds.
    bool plainly_sets(const KeyPath& path) const { return plainly_set_.contains(path); }

private:
    std::set<std::pair<KeyPath, std::string>> forms_;
    std::set<KeyPath> plainly_set_;
};

TomlLines::const_iterator line_setting(const TomlLines& lines, const KeyPath& path) {
    return std::ranges::find_if(lines, [&](const TomlLine& line) { return line.sets(path); });
}

/// Below the last key of a table: of the one that the header at `header` opens, or of the root.
std::ptrdiff_t after_keys(const TomlLines& lines, std::optional<std::ptrdiff_t> header) {
    std::ptrdiff_t at = header ? *header + 1 : 0;
    for (std::ptrdiff_t next = at; next < std::ssize(lines) && !lines[next].is_header(); ++next) {
        if (lines[next].is_key()) at = next + 1;
    }
    return at;
}

std::optional<std::ptrdiff_t> header_of(const TomlLines& lines, const KeyPath& table) {
    const auto header = std::ranges::find_if(lines, [&](const TomlLine& line) { return line.opens(table); });
    if (header == lines.end()) return std::nullopt;
    return header - lines.begin();
}

/// A line that a sync took out of the user's part or changed there, with the comments above it that went with it,
/// and the line that stood above those, if it says where they belong.
struct DroppedLine {
    TomlLines comments;
    TomlLine line;
    std::optional<TomlLine> above;
};

/// Puts lines of the user's kept text back into the user's part as it stands, one at a time, each only where the
/// text still parses with it.
class PutBack {
public:
    PutBack(TomlLines now, const TomlLines& original, const TomlLines& synced)
        : lines_(std::move(now)), original_(original), synced_(synced), in_synced_(synced) {}

    /// Unless the user or Codex has set its key again since the sync.
    void restore(const DroppedLine& dropped) {
        const KeyPath path = dropped.line.full_path();
        const auto left = line_setting(synced_, path);
        if (const auto standing = line_setting(lines_, path); standing != lines_.end()) {
            if (left == synced_.end() || !same_line(*standing, *left)) return;
            // A copy: the line is erased next, and may have to go back.
            const TomlLine replaced = *standing;  // NOLINT(performance-unnecessary-copy-initialization)
            const auto at = lines_.erase(standing) - lines_.begin();
            const bool in_place = replaced.table == dropped.line.table && try_insert(at, with_comments(dropped));
            if (!in_place && !put(dropped)) lines_.insert(lines_.begin() + at, replaced);
            return;
        }
        if (put(dropped) || !dropped.line.value().starts_with('{')) return;
        // An inline table that the sync spelled as dotted keys goes back key by key. A key that the kept text sets
        // again on a line of its own was set again while we managed the file.
        TomlLines members{dropped.line};
        unfold_inline_tables(members, path);
        for (const TomlLine& member : members) {
            const bool set_again = line_setting(original_, member.full_path()) != original_.end();
            if (member.is_key() && !in_synced_.has(member) && !set_again) restore({.line = member});
        }
    }

    const TomlLines& lines() const { return lines_; }

private:
    static TomlLines with_comments(const DroppedLine& dropped, const TomlLines& lines = {}) {
        TomlLines joined = dropped.comments;
        joined.insert(joined.end(), lines.begin(), lines.end());
        if (lines.empty()) joined.push_back(dropped.line);
        return joined;
    }

    /// Under its own header as it was written, or below a new one, and else spelled for a table around it that has a
    /// header, or for the root.
    bool put(const DroppedLine& dropped) {
        const TomlLine& line = dropped.line;
        const auto above =
            dropped.above
                ? std::ranges::find_if(lines_, [&](const TomlLine& other) { return same_line(other, *dropped.above); })
                : lines_.end();
        if (above != lines_.end() && above->table == line.table &&
            try_insert(above - lines_.begin() + 1, with_comments(dropped))) {
            return true;
        }
        if (const auto header = header_of(lines_, line.table); header || line.table.empty()) {
            if (try_insert(after_keys(lines_, header), with_comments(dropped))) return true;
        } else {
            const bool apart = !lines_.empty() && lines_.back().kind != Kind::blank;
            TomlLines paragraph = scan_toml(fmt::format("{}[{}]", apart ? "\n" : "", toml_key(line.table)));
            std::ranges::copy(with_comments(dropped), std::back_inserter(paragraph));
            if (try_insert(static_cast<std::ptrdiff_t>(lines_.size()), paragraph)) return true;
        }
        const KeyPath path = line.full_path();
        for (std::size_t depth = path.size() - 1;; --depth) {
            const KeyPath table(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
            const auto header = header_of(lines_, table);
            const std::string text =
                fmt::format("{} = {}", toml_key({path.begin() + static_cast<std::ptrdiff_t>(depth), path.end()}),
                            line.text.substr(line.value_begin));
            if ((depth == 0 || header) &&
                try_insert(after_keys(lines_, header), with_comments(dropped, scan_toml(text, table)))) {
                return true;
            }
            if (depth == 0) return false;
        }
    }

    bool try_insert(std::ptrdiff_t at, const TomlLines& inserted) {
        TomlLines trial = lines_;
        trial.insert(trial.begin() + at, inserted.begin(), inserted.end());
        if (!check_toml(join_lines(trial))) return false;
        lines_ = std::move(trial);
        return true;
    }

    TomlLines lines_;
    const TomlLines& original_;
    const TomlLines& synced_;
    const LineIndex in_synced_;
};

/// The key lines of `original` that `synced` has not as they are, each with the comments above it that went too.
std::vector<DroppedLine> dropped_lines(const TomlLines& original, const TomlLines& synced) {
    const LineIndex in_synced(synced);
    std::vector<DroppedLine> dropped;
    for (auto at = original.begin(); at != original.end(); ++at) {
        if (!at->is_key() || in_synced.has(*at)) continue;
        auto first = at;
        while (first != original.begin() && (first - 1)->kind == Kind::comment && !in_synced.has(*(first - 1))) {
            --first;
        }
        // A blank line would say little of where the line stood.
        const bool has_neighbour = first != original.begin() && (first - 1)->kind != Kind::blank;
        dropped.push_back({TomlLines(first, at), *at, has_neighbour ? std::optional(*(first - 1)) : std::nullopt});
    }
    return dropped;
}

/// Whether `original` gives the key at `path` a value, or has its table, in any spelling.
bool sets_in_any_form(TomlLines original, const KeyPath& path) {
    unfold_inline_tables(original, path);
    return std::ranges::any_of(original, [&](const TomlLine& line) { return line.sets(path); }) ||
           defines_table(original, path);
}

// Given only the lines of a vector that outlives the answer.
const TomlLine& line_of(const TomlLine& line) {
    return line;  // NOLINT(bugprone-return-const-ref-from-parameter)
}

const TomlLine& line_of(const MergedLine& merged) {
    return merged.line;
}

/// The key lines that the sync added and nobody has changed since, wherever they stand now, and the headers that it
/// added for them alone. `Line` is a `TomlLine` or a `MergedLine`.
template <class Line>
void remove_what_the_sync_added(std::vector<Line>& now, const TomlLines& original, const TomlLines& synced) {
    const LineIndex in_original(original);
    const LineIndex in_synced(synced);
    const auto added = [&](const Line& of) {
        const TomlLine& line = line_of(of);
        if (!(line.is_key() || line.kind == Kind::header) || !in_synced.has(line)) return false;
        const KeyPath path = line.is_key() ? line.full_path() : line.table;
        return !in_original.plainly_sets(path) && !sets_in_any_form(original, path);
    };
    std::erase_if(now, [&](const Line& line) { return line_of(line).is_key() && added(line); });
    const auto is_header = [](const Line& line) { return line_of(line).is_header(); };
    const auto is_blank = [](const Line& line) { return line_of(line).kind == Kind::blank; };
    std::vector<Line> kept;
    for (std::size_t at = 0; at < now.size(); ++at) {
        const auto next = now.begin() + static_cast<std::ptrdiff_t>(at) + 1;
        const auto end = std::find_if(next, now.end(), is_header);
        if (!(added(now[at]) && std::all_of(next, end, is_blank))) {
            kept.push_back(now[at]);
            continue;
        }
        // With the blank line that set it apart.
        if (!kept.empty() && is_blank(kept.back())) kept.pop_back();
        at = end - now.begin() - 1;
    }
    now = std::move(kept);
}

/// For a merge that does not parse: the user's part as it stands, with the key lines of the user's kept text that
/// the sync took out or changed put back in their tables.
std::string with_kept_lines(TomlLines now, const KeptConfig& kept) {
    const TomlLines original = scan_toml(kept.original);
    const TomlLines synced = scan_toml(kept.synced);
    remove_what_the_sync_added(now, original, synced);
    PutBack put_back(std::move(now), original, synced);
    for (const DroppedLine& dropped : dropped_lines(original, synced)) put_back.restore(dropped);
    std::vector<MergedLine> lines;
    for (const TomlLine& line : put_back.lines()) lines.push_back({line, MergedLine::Source::theirs});
    return joined(lines, original);
}

/// The user's part of `config_text` as it stands, as text. `synced` is kept in this form and the part that is merged
/// into it is read in it, so that both lose the same blank lines at the end.
std::string standing_user_part(std::string_view config_text, const MachineFacts& machine) {
    return join_lines(user_lines(config_text, machine, StrayModelLines::keep));
}

/// `lines` with every inline table spelled as dotted keys.
TomlLines unfolded(TomlLines lines) {
    const auto is_inline_table = [](const TomlLine& line) { return line.is_key() && line.value().starts_with('{'); };
    for (auto at = std::ranges::find_if(lines, is_inline_table); at != lines.end();
         at = std::ranges::find_if(lines, is_inline_table)) {
        const KeyPath path = at->full_path();
        unfold_inline_tables(lines, path);
    }
    return lines;
}

/// The keys of the user's that the sync left as they were, and that the user or Codex has deleted since.
std::set<KeyPath> deleted_since(const TomlLines& original, const TomlLines& synced, const TomlLines& now) {
    const TomlLines original_keys = unfolded(original);
    // The value that the first line of each key gives it, as `line_setting` would find it.
    std::map<KeyPath, std::string_view> original_values;
    for (const TomlLine& line : original_keys) {
        if (line.is_key()) original_values.emplace(line.full_path(), line.value());
    }
    std::set<KeyPath> deleted;
    for (const TomlLine& line : unfolded(synced)) {
        if (!line.is_key()) continue;
        const auto kept = original_values.find(line.full_path());
        if (kept != original_values.end() && kept->second == line.value()) deleted.insert(line.full_path());
    }
    for (const TomlLine& line : unfolded(now)) {
        if (line.is_key()) deleted.erase(line.full_path());
    }
    return deleted;
}

/// The merge takes an inline table of the user's kept text whole, also where a key in it was deleted since. That
/// table is then spelled as dotted keys, without that key.
void drop_deleted_keys(std::vector<MergedLine>& merged, const std::set<KeyPath>& deleted) {
    const auto is_deleted = [&](const TomlLine& line) { return line.is_key() && deleted.contains(line.full_path()); };
    std::vector<MergedLine> kept;
    for (MergedLine& merged_line : merged) {
        const TomlLine& line = merged_line.line;
        const bool holds_deleted =
            line.is_key() && line.value().starts_with('{') &&
            std::ranges::any_of(deleted, [&](const KeyPath& path) { return lies_in(path, line.full_path()); });
        if (!holds_deleted) {
            if (!is_deleted(line)) kept.push_back(std::move(merged_line));
            continue;
        }
        for (TomlLine& member : unfolded({line})) {
            if (!is_deleted(member)) kept.push_back({std::move(member), merged_line.source});
        }
    }
    merged = std::move(kept);
}

/// Where the merge put a key below the header of another table, such as a line that the desktop app set again under
/// a header that the sync added, the key goes to its own table: below its header, or a new one at the end.
void keep_keys_in_their_tables(std::vector<MergedLine>& merged) {
    const auto in_array = [&](const KeyPath& table) {
        return std::ranges::any_of(merged, [&](const MergedLine& other) {
            return other.line.kind == Kind::array_header && lies_in(table, other.line.table);
        });
    };
    std::vector<MergedLine> placed;
    std::vector<MergedLine> misplaced;
    KeyPath current;
    for (MergedLine& merged_line : merged) {
        if (merged_line.line.is_header()) current = merged_line.line.table;
        const bool astray = merged_line.line.is_key() && merged_line.line.table != current;
        (astray && !in_array(merged_line.line.table) ? misplaced : placed).push_back(std::move(merged_line));
    }
    for (MergedLine& line : misplaced) {
        const KeyPath& table = line.line.table;
        const auto header =
            std::ranges::find_if(placed, [&](const MergedLine& other) { return other.line.opens(table); });
        if (header == placed.end() && !table.empty()) {
            if (!placed.empty() && placed.back().line.kind != Kind::blank)
                placed.push_back({{}, MergedLine::Source::theirs});
            placed.push_back({scan_toml(fmt::format("[{}]", toml_key(table))).front(), MergedLine::Source::theirs});
            placed.push_back(std::move(line));
            continue;
        }
        auto at = header == placed.end() ? placed.begin() : header + 1;
        for (auto next = at; next != placed.end() && !next->line.is_header(); ++next) {
            if (next->line.is_key()) at = next + 1;
        }
        placed.insert(at, std::move(line));
    }
    merged = std::move(placed);
}

/// The MCP servers of `original` that the sync withheld under the policy, and that `now` sets up again.
std::vector<std::string> servers_set_up_again(const TomlLines& original, const TomlLines& synced,
                                              const TomlLines& now) {
    std::vector<std::string> names;
    for (const TomlLine& line : unfolded(now)) {
        if (line.table.size() < 2 || line.table[0] != "mcp_servers" || is_one_of(line.table[1], names)) continue;
        const KeyPath server(line.table.begin(), line.table.begin() + 2);
        if (sets_in_any_form(original, server) && !sets_in_any_form(synced, server)) names.push_back(server[1]);
    }
    return names;
}

/// `now`, the `standing_user_part` of the file, merged into the kept text. What the sync added goes, wherever it has
/// been moved since, and a server that was set up again while the policy withheld it comes back as it is now.
std::string given_back_text(const KeptConfig& kept, std::string_view now) {
    TomlLines original = scan_toml(kept.original);
    const TomlLines synced = scan_toml(kept.synced);
    const TomlLines standing = scan_toml(now);
    remove_denied_mcp_servers(original, servers_set_up_again(original, synced, standing));
    std::vector<MergedLine> merged = merge_lines(synced, original, standing);
    remove_what_the_sync_added(merged, original, synced);
    drop_deleted_keys(merged, deleted_since(original, synced, standing));
    keep_keys_in_their_tables(merged);
    return joined(merged, original);
}

/// The lines of our blocks in `text`, a text that a sync has just written, but for those of our provider's table. A
/// key below a header of the user's, such as our switch in the user's `[features]`, is spelled with its table.
std::string written_blocks(std::string_view text) {
    std::vector<std::string> kept;
    bool in_block = false;
    bool in_provider_table = false;
    KeyPath table;
    for (const TomlLine& line : scan_toml(text)) {
        if (line.is_header() || is_sync_marker(line)) in_provider_table = line.opens(kProviderTable);
        const bool begins = std::ranges::any_of(kManagedBlocks, [&](const ManagedBlock& block) {
            return block.writer == BlockWriter::sync && is_marker(line, block.markers.begin);
        });
        if (begins) table.clear();
        if (line.is_header()) table = line.table;
        in_block = in_block || begins;
        if (in_block && !in_provider_table) {
            const bool elsewhere = line.is_key() && line.table != table;
            kept.push_back(elsewhere ? fmt::format("{} = {}", toml_key(line.full_path()), line.value()) : line.text);
        }
        if (is_sync_marker(line) && !begins) in_block = false;
    }
    return join(kept, "\n");
}

/// `text` with our markers back around lines of ours that lost them, by what the last sync wrote.
std::string with_our_lines_marked(std::string_view text, const std::optional<KeptConfig>& kept) {
    TomlLines lines = scan_toml(text);
    if (!kept || kept->blocks.empty() || !mark_our_lines(lines, scan_toml(kept->blocks))) return std::string(text);
    return join_lines_exactly(lines);
}

/// `unusable` with the settings of the user's that `config_text`, a file that a sync wrote, still had in our hands:
/// those that our top block sets, our detail mode, and our web-search switch where it stands in a `[features]` table
/// of the user's. Our own `[features]` table means that the user had none.
UnusableRecord with_settings_in_our_hands(UnusableRecord unusable, std::string_view config_text) {
    std::set<KeyPath> ours;
    bool in_top_or_web_search_block = false;
    bool own_features_table = false;
    for (const TomlLine& line : scan_toml(written_blocks(config_text))) {
        if (is_sync_marker(line)) {
            in_top_or_web_search_block =
                is_marker(line, kTopBlock.markers.begin) || is_marker(line, kWebSearchBlock.markers.begin);
        } else if (in_top_or_web_search_block && line.is_key()) {
            ours.insert(line.full_path());
        } else if (in_top_or_web_search_block && line.is_header()) {
            own_features_table = true;
        }
    }
    if (own_features_table) ours.erase(kWebSearchKey);
    const auto our_detail_mode = [](const TomlLine& line) {
        return line.sets(kDetailModeKey) && toml_string_value(line.value()) == "STEPS_COMMANDS";
    };
    if (std::ranges::any_of(scan_toml(config_text), our_detail_mode)) ours.insert(kDetailModeKey);
    unusable.settings = setting_names([&](const KeyPath& setting) { return ours.contains(setting); });
    return unusable;
}

/// Before a sync replaces the `config.toml` at `path`, whose text is `old_text`, by `new_text`.
Result<void> keep_original_config(const Path& path, const Record& record, std::string_view old_text,
                                  std::string_view new_text, const MachineFacts& machine) {
    const auto& kept = record.kept;
    KeptConfig now{.synced = standing_user_part(new_text, machine), .blocks = written_blocks(new_text)};
    if (!is_managed(scan_toml(old_text))) {
        now.original = old_text;
    } else if (kept) {
        now.original = given_back_text(*kept, standing_user_part(old_text, machine));
        now.unusable_record = kept->unusable_record;
    } else if (record.unusable) {
        now.original = join_lines(without_our_settings(user_lines(old_text, machine)));
        now.unusable_record = with_settings_in_our_hands(*record.unusable, old_text);
    } else {
        // Managed before anything was kept: the user's part as it stands is the best that is known.
        now.original = join_lines(user_lines(old_text, machine));
    }
    if (kept && kept->original == now.original && kept->synced == now.synced && kept->blocks == now.blocks) return {};
    return write_record(path, now);
}

/// The MCP servers of the user's that a sync withheld under the policy, and that it allows again, at the end of
/// `old_text`. Those that the user has set up again meanwhile stay as they are now.
std::string with_servers_allowed_again(std::string_view old_text, const KeptConfig& kept,
                                       const std::vector<std::string>& denied) {
    const TomlLines original = scan_toml(kept.original);
    const TomlLines synced = scan_toml(kept.synced);
    const TomlLines file = scan_toml(old_text);
    std::vector<std::string> lines;
    for (auto header = original.begin(); header != original.end(); ++header) {
        if (header->kind != Kind::header || header->table.size() < 2 || header->table[0] != "mcp_servers") continue;
        const KeyPath server(header->table.begin(), header->table.begin() + 2);
        if (defines_table(synced, server) || defines_table(file, server) || is_one_of(server[1], denied)) continue;
        const auto end = std::find_if(header + 1, original.end(), std::mem_fn(&TomlLine::is_header));
        for (auto line = header; line != end; ++line) lines.push_back(line->text);
    }
    if (lines.empty()) return std::string(old_text);
    const std::string_view line_break = old_text.empty() || old_text.ends_with('\n') ? "" : "\n";
    return fmt::format("{}{}\n{}\n", old_text, line_break, join(lines, "\n"));
}

}  // namespace

EditResult<std::string> compose_keeping_original(const Path& path, std::string_view old_text,
                                                 const ConfigInputs& inputs) {
    const Record record = TRY(read_record(path));
    const std::string closed = with_our_lines_marked(old_text, record.kept);
    const auto& denied = inputs.denied_mcp_servers;
    const std::string text = record.kept && denied ? with_servers_allowed_again(closed, *record.kept, *denied) : closed;
    std::string new_text = TRY(compose_config(text, inputs));
    TRY(keep_original_config(path, record, closed, new_text, inputs.machine));
    return new_text;
}

std::optional<GivenBackConfig> given_back_config(const Path& path, std::string_view config_text,
                                                 const MachineFacts& machine,
                                                 const std::optional<UnusableRecord>& set_aside) {
    if (!is_managed(scan_toml(config_text))) return std::nullopt;
    // A record that cannot even be set aside stays where it is, unused all the same.
    Record record = read_record(path).value_or(
        Record{.unusable = record_path().transform([](const Path& where) { return UnusableRecord{.path = where}; })});
    if (!record.kept && !record.unusable) record.unusable = set_aside;
    const std::string closed = with_our_lines_marked(config_text, record.kept);
    const auto user_part = released_config(closed, machine);
    if (!user_part) return std::nullopt;
    std::string released(trim_start(*user_part));
    if (!record.kept) {
        if (!record.unusable) return GivenBackConfig{released};
        released = join_lines(without_our_settings(scan_toml(released)));
        return GivenBackConfig{released, with_settings_in_our_hands(*record.unusable, closed)};
    }
    const KeptConfig& kept = *record.kept;
    const std::string now = standing_user_part(closed, machine);
    std::string merged = given_back_text(kept, now);
    // The merge may join lines that do not go together, such as an inline table of the user's and a table that Codex
    // has added to it since. Then the user's lines as they are now are the safer answer, with what the sync took out
    // or changed put back line by line.
    if (check_toml(merged) || !check_toml(released)) return GivenBackConfig{merged, record.unusable};
    std::string with_kept = with_kept_lines(scan_toml(trim_start(now)), kept);
    return GivenBackConfig{check_toml(with_kept) ? with_kept : released, record.unusable};
}

void forget_original_config() {
    if (const auto path = record_path()) std::ignore = remove_path(*path);
}

}  // namespace tarvel
