#include "codex_config/original_config.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "base/json_read.h"
#include "base/text.h"
#include "codex_config/codex_files.h"
#include "codex_config/hand_back.h"
#include "codex_config/line_merge.h"
#include "codex_config/managed_blocks.h"
#include "codex_config/toml_values.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

/// The user's part as it would be given back (`original`), and as the last sync left it (`synced`). Model lines that
/// the user writes again while we manage the file are the user's, and win over those that are kept.
struct KeptConfig {
    std::string original;
    std::string synced;
};

std::optional<Path> record_path() {
    return per_user_dir().transform([](const Path& folder) { return folder / "config-original.json"; });
}

/// A record of another Codex home, or one that cannot be read, counts as none.
std::optional<KeptConfig> read_record(const Path& config) {
    const auto path = record_path();
    const auto text = path ? read_text_file(*path).value_or(std::nullopt) : std::nullopt;
    const Json record = parse_json(text.value_or("")).value_or(Json());
    auto original = text_member(record, "original");
    auto synced = text_member(record, "synced");
    if (text_member(record, "config") != path_text(config) || !original || !synced) return std::nullopt;
    return KeptConfig{std::move(*original), std::move(*synced)};
}

Result<void> write_record(const Path& config, const KeptConfig& kept) {
    const Path path = TRY(require_home(record_path()));
    TRY(create_folders(path.parent_path()));
    const Json record{{"config", path_text(config)}, {"original", kept.original}, {"synced", kept.synced}};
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

/// The user's part as it stands, with the kept lines that choose the model in front of it, for a merge that does not
/// parse: without those, Codex would go to its own provider in place of the user's.
std::string with_kept_model(const std::string& released, const KeptConfig& kept) {
    const TomlLines now = scan_toml(released);
    const auto is_kept_choice = [&](const TomlLine& line) {
        const auto sets_it = [&](const TomlLine& other) { return other.sets(line.full_path()); };
        return line.table.empty() && selects_model(line) && std::ranges::none_of(now, sets_it);
    };
    TomlLines model_lines;
    std::ranges::copy_if(scan_toml(kept.original), std::back_inserter(model_lines), is_kept_choice);
    if (model_lines.empty()) return released;
    return fmt::format("{}\n{}", join_lines(model_lines), released);
}

std::string given_back_text(const KeptConfig& kept, std::string_view config_text, const MachineFacts& machine) {
    const TomlLines original = scan_toml(kept.original);
    // Through text, as `synced` went, so that both lose the same blank lines at the end.
    const TomlLines now = scan_toml(join_lines(user_lines(config_text, machine, StrayModelLines::keep)));
    return joined(merge_lines(scan_toml(kept.synced), original, now), original);
}

}  // namespace

Result<void> keep_original_config(const Path& path, std::string_view old_text, std::string_view new_text,
                                  const MachineFacts& machine) {
    const auto kept = read_record(path);
    KeptConfig now{.synced = join_lines(user_lines(new_text, machine, StrayModelLines::keep))};
    if (!is_managed(scan_toml(old_text))) {
        now.original = old_text;
    } else if (kept) {
        now.original = given_back_text(*kept, old_text, machine);
    } else {
        // Managed before anything was kept: the user's part as it stands is the best that is known.
        now.original = join_lines(user_lines(old_text, machine));
    }
    if (kept && kept->original == now.original && kept->synced == now.synced) return {};
    return write_record(path, now);
}

EditResult<std::string> compose_keeping_original(const Path& path, std::string_view old_text,
                                                 const ConfigInputs& inputs) {
    std::string new_text = TRY(compose_config(old_text, inputs));
    TRY(keep_original_config(path, old_text, new_text, inputs.machine));
    return new_text;
}

std::optional<std::string> given_back_config(const Path& path, std::string_view config_text,
                                             const MachineFacts& machine) {
    const auto user_part = released_config(config_text, machine);
    if (!user_part) return std::nullopt;
    const std::string released(trim_start(*user_part));
    const auto kept = read_record(path);
    if (!kept) return released;
    std::string merged = given_back_text(*kept, config_text, machine);
    // The merge may join lines that do not go together, such as an inline table of the user's and a table that Codex
    // has added to it since. Then the user's lines as they are now are the safer answer.
    if (check_toml(merged) || !check_toml(released)) return merged;
    std::string model_kept = with_kept_model(released, *kept);
    return check_toml(model_kept) ? model_kept : released;
}

void forget_original_config() {
    if (const auto path = record_path()) std::ignore = remove_path(*path);
}

}  // namespace tarvel
