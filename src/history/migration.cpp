#include "history/migration.h"

#include <functional>

#include "base/diagnostic.h"
#include "base/json.h"
#include "base/parallel.h"
#include "base/text.h"
#include "codex_config/codex_files.h"
#include "history/line_reader.h"
#include "history/rollout_files.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

/// A file that changed more recently may belong to a running session.
constexpr auto kQuietTime = 300s;
/// Codex names the provider at the top of a rollout.
constexpr int kSelectionLines = 20;

struct Models {
    const std::vector<std::string>& allowed;
    std::string_view fallback;
};

/// Spares the parsing of nearly every line: most name no provider, and most of the rest name ours.
bool may_name_other_provider(std::string_view line) {
    static constexpr std::string_view kKey = "\"model_provider\"";
    static const std::boyer_moore_horspool_searcher find_key(kKey.begin(), kKey.end());
    static const std::string our_value = fmt::format(":\"{}\"", kManagedProvider);
    while (true) {
        const auto [key_begin, key_end] = find_key(line.begin(), line.end());
        if (key_begin == line.end()) return false;
        line = std::string_view(key_end, line.end());
        if (!line.starts_with(our_value)) return true;
    }
}

/// Null when there is no such member.
Json* find_member(Json* object, std::string_view key) {
    return object && object->contains(key) ? &object->at(key) : nullptr;
}

bool rewrite_provider_fields(Json* settings, const Models& models) {
    Json* const provider = find_member(settings, "model_provider");
    if (!provider || !provider->is_string() || *provider == kManagedProvider) return false;
    *provider = kManagedProvider;
    Json* const model = find_member(settings, "model");
    if (model && model->is_string() && !is_one_of(model->get<std::string>(), models.allowed)) *model = models.fallback;
    return true;
}

/// Nullopt when the line needs no change.
std::optional<std::string> rewrite_rollout_line(std::string_view line, const Models& models) {
    if (!may_name_other_provider(line)) return std::nullopt;
    Json json = parse_json(line).value_or(Json());
    Json* const payload = find_member(&json, "payload");
    const bool session_changed = rewrite_provider_fields(payload, models);
    const bool turn_changed = rewrite_provider_fields(find_member(payload, "turn_context"), models);
    if (!session_changed && !turn_changed) return std::nullopt;
    return json_text(json);
}

bool head_needs_rewriting(const Path& rollout, const Models& models) {
    auto reader = LineReader::open(rollout);
    for (int count = 0; reader && count < kSelectionLines; ++count) {
        const auto line = reader->next();
        if (!line) break;
        if (rewrite_rollout_line(trim_end(*line), models)) return true;
    }
    return false;
}

std::string rewritten_text(std::string_view text, const Models& models) {
    std::string result;
    result.reserve(text.size());
    for (const std::string_view line : split_lines(text)) {
        const auto changed = rewrite_rollout_line(line, models);
        result.append(changed ? *changed : line).push_back('\n');
    }
    return result;
}

/// Answers whether the file was replaced.
Result<bool> migrate_rollout(const Path& rollout, const Models& models) {
    const auto before = file_info(rollout).value_or(std::nullopt);
    if (!before || before->modified > std::chrono::system_clock::now() - kQuietTime) return false;
    const auto text = TRY(read_file(rollout));
    if (!text) return false;

    auto staged = TRY(StagedFile::write(rollout, rewritten_text(*text, models)));
    // Codex and our own views order sessions by this time.
    TRY(set_modified_time(staged.temporary_path(), before->modified));
    // The rename would drop whatever Codex has appended meanwhile.
    if (file_info(rollout).value_or(std::nullopt) != before) return false;
    TRY(staged.commit());
    return true;
}

}  // namespace

std::size_t migrate_rollouts_to_managed_provider(const std::vector<std::string>& allowed_models,
                                                 std::string_view default_model) {
    const Models models{allowed_models, default_model};
    const auto selected = gather_in_parallel(collect_rollout_files(), [&](const Path& rollout) {
        return head_needs_rewriting(rollout, models) ? std::optional(rollout) : std::nullopt;
    });

    // One at a time, since each is held in memory.
    std::size_t rewritten = 0;
    for (const Path& rollout : selected) {
        const auto replaced = migrate_rollout(rollout, models);
        if (!replaced) diagnostic("migrate rollout {} failed: {}", path_text(rollout), replaced.error());
        if (replaced.value_or(false)) ++rewritten;
    }
    return rewritten;
}

}  // namespace tarvel
