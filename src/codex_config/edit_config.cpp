#include "codex_config/edit_config.h"

#include <mutex>
#include <utility>

#include "codex_config/codex_files.h"
#include "codex_config/config_readers.h"
#include "codex_config/toml_values.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

constexpr std::string_view kRefusalPrefix = "生成的 config.toml 自校验失败，已拒绝写入（保留原文件）: ";
constexpr int kAttempts = 5;

std::mutex config_mutex;

enum class Outcome { unchanged, replaced, overtaken };

EditResult<Outcome> attempt_edit(const Path& path, const ConfigEdit& edit, EditErrorText error_text) {
    const auto step = [&]<class T>(EditStep name, Result<T> result) -> EditResult<T> {
        const EditFailure kind = name == EditStep::validate ? EditFailure::refused : EditFailure::other;
        if (!result) return fail_as(kind, error_text(name, result.error()));
        return result;
    };
    const auto read = [&] { return step(EditStep::read, read_text_file(path)); };

    const std::optional<std::string> content = TRY(read());
    const std::string_view old_text = content ? without_byte_order_mark(*content) : "";
    remember_config_secrets(old_text);
    const std::string new_text = TRY(edit(old_text));
    if (new_text == old_text) return Outcome::unchanged;
    if (check_toml(old_text)) TRY(step(EditStep::validate, check_toml(new_text)));

    TRY(step(EditStep::create_folder, create_folders(path.parent_path())));
    StagedFile staged = TRY(step(EditStep::write, StagedFile::write(path, new_text, Readers::owner_only)));
    // Codex writes this file too and knows nothing of our lock. Flushing is slow enough for it to have done so.
    const std::optional<std::string> content_now = TRY(read());
    if (content_now != content) return Outcome::overtaken;
    TRY(step(EditStep::rename, staged.commit()));
    return Outcome::replaced;
}

}  // namespace

std::string standard_edit_error_text(EditStep step, std::string_view cause) {
    if (step == EditStep::validate) return fmt::format("{}{}", kRefusalPrefix, cause);
    if (step == EditStep::rename) return fmt::format("替换 config.toml 失败: {}", cause);
    return std::string(cause);
}

EditResult<bool> edit_config(const Path& path, const ConfigEdit& edit, EditErrorText error_text) {
    const std::scoped_lock lock(config_mutex);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Outcome outcome = TRY(attempt_edit(path, edit, error_text));
        if (outcome != Outcome::overtaken) return outcome == Outcome::replaced;
    }
    return fail(error_text(EditStep::rename, "another program keeps changing the file"));
}

EditResult<bool> edit_config(const ConfigEdit& edit) {
    const Path path = TRY(require_home(codex_config_path()));
    return edit_config(path, edit);
}

EditResult<std::string> validated_config(std::string text) {
    const auto checked = check_toml(text);
    if (!checked) return validation_refusal(checked.error());
    return text;
}

std::unexpected<Failure<EditFailure>> validation_refusal(std::string_view cause) {
    return fail_as(EditFailure::refused, standard_edit_error_text(EditStep::validate, cause));
}

}  // namespace tarvel
