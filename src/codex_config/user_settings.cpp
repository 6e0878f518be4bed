#include "codex_config/user_settings.h"

#include <algorithm>
#include <functional>

#include "base/text.h"
#include "base/version.h"
#include "codex_config/markers.h"
#include "codex_config/toml_tables.h"
#include "codex_config/toml_values.h"

namespace tarvel {
namespace {

constexpr std::string_view kDetailMode = R"("STEPS_COMMANDS")";
constexpr std::string_view kEffortKey = "model_reasoning_effort";

/// A place for a key of a top-level table: under the table's header, or among its dotted keys at the root.
struct Place {
    TomlLines::iterator at;
    KeyPath table;

    std::string spell(const KeyPath& key) const {
        return toml_key({key.begin() + static_cast<std::ptrdiff_t>(table.size()), key.end()});
    }

    void insert(TomlLines& lines, std::string_view text) const {
        const TomlLines inserted = scan_toml(text, table);
        lines.insert(at, inserted.begin(), inserted.end());
    }
};

TomlLines::iterator find_key(TomlLines& lines, const KeyPath& key) {
    return std::ranges::find_if(lines, [&](const TomlLine& line) { return line.sets(key); });
}

/// The end of the table that `key` belongs to, if the user has that table.
std::optional<Place> place_for(TomlLines& lines, const KeyPath& key) {
    const KeyPath table{key.front()};
    const auto header = std::ranges::find_if(lines, [&](const TomlLine& line) { return line.opens(table); });
    if (header != lines.end()) {
        return Place{std::find_if(header + 1, lines.end(), std::mem_fn(&TomlLine::is_header)), table};
    }
    const auto last =
        std::find_if(lines.rbegin(), lines.rend(), [&](const auto& line) { return is_key_of(line, table); });
    if (last == lines.rend()) return std::nullopt;
    return Place{last.base(), {}};
}

std::string web_search_group(std::string_view header, std::string_view key) {
    return fmt::format("{}\n{}{} = true\n{}\n", kWebSearchBlock.markers.begin, header, key,
                       kWebSearchBlock.markers.end);
}

bool mentions_effort(const TomlLine& line) {
    return line.is_key() && line.key.front().starts_with(kEffortKey);
}

}  // namespace

void desktop_mode_pass(TomlLines& lines) {
    unfold_inline_tables(lines, {kDetailModeKey.front()});
    if (const auto line = find_key(lines, kDetailModeKey); line != lines.end()) {
        if (toml_string_value(line->value()) != "STEPS_PROSE") return;
        const std::string_view up_to_equals = trim_end(std::string_view(line->text).substr(0, line->value_begin));
        const std::string comment = line->text.substr(line->value_end);
        const std::string text = fmt::format("{} {}{}", up_to_equals, kDetailMode, is_blank(comment) ? "" : comment);
        *line = scan_toml(text, line->table).front();
    } else if (const auto place = place_for(lines, kDetailModeKey)) {
        place->insert(lines, fmt::format("{} = {}", place->spell(kDetailModeKey), kDetailMode));
    } else {
        append_paragraph(lines, fmt::format("[{}]\n{} = {}", kDetailModeKey[0], kDetailModeKey[1], kDetailMode));
    }
}

TomlLines without_our_settings(TomlLines lines) {
    const auto ours = [](const TomlLine& line) {
        return line.sets(kDetailModeKey) && toml_string_value(line.value()) == "STEPS_COMMANDS";
    };
    const auto line = std::ranges::find_if(lines, ours);
    if (line == lines.end()) return lines;
    const KeyPath table = line->table;
    lines.erase(line);
    const auto header = std::ranges::find_if(lines, [&](const TomlLine& other) { return other.opens(table); });
    if (header == lines.end()) return lines;
    const auto end = std::find_if(header + 1, lines.end(), std::mem_fn(&TomlLine::is_header));
    if (std::any_of(header + 1, end, [](const TomlLine& other) { return other.kind != TomlLine::Kind::blank; })) {
        return lines;
    }
    // With the blank line that set it apart.
    const auto begin = header != lines.begin() && (header - 1)->kind == TomlLine::Kind::blank ? header - 1 : header;
    lines.erase(begin, end);
    return lines;
}

bool supports_web_search(const std::optional<std::string>& codex_version) {
    if (!codex_version) return false;
    std::string_view version = trim(*codex_version);
    if (version.starts_with('v')) version.remove_prefix(1);
    const auto is_number = [](std::string_view piece) { return parse_u64_text(piece).has_value(); };
    return std::ranges::all_of(split(version, '.'), is_number) && !is_older_version(version, "0.153.4");
}

std::string web_search_feature_pass(TomlLines& lines) {
    unfold_inline_tables(lines, {kWebSearchKey.front()});
    std::optional<Place> place;
    if (const auto line = find_key(lines, kWebSearchKey); line != lines.end()) {
        const KeyPath table = line->table;
        const auto index = line - lines.begin();
        std::erase_if(lines, [](const TomlLine& other) { return other.sets(kWebSearchKey); });
        place = Place{lines.begin() + index, table};
    } else {
        place = place_for(lines, kWebSearchKey);
    }
    if (!place) return web_search_group("[features]\n", kWebSearchKey.back());
    place->insert(lines, web_search_group("", place->spell(kWebSearchKey)));
    return "";
}

std::optional<std::string> choose_reasoning_effort(TomlLines& lines, const ConfigInputs& inputs, std::string_view model,
                                                   const std::optional<std::string>& previous_effort) {
    if (inputs.policy_effort) {
        std::erase_if(lines, mentions_effort);
        return inputs.policy_effort;
    }
    if (find_key(lines, {std::string(kEffortKey)}) != lines.end()) return std::nullopt;
    // Codex saves the user's choice in the top block, so it outlives an effort that some profile sets for itself.
    if (previous_effort) return previous_effort;
    if (std::ranges::any_of(lines, mentions_effort)) return std::nullopt;
    return default_effort_for_model(model, inputs.supported_reasoning_levels, inputs.default_reasoning_effort);
}

}  // namespace tarvel
