#include "codex_config/edit_config.h"

#include <mutex>
#include <utility>

#include "codex_config/codex_files.h"
#include "codex_config/toml_values.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

constexpr std::string_view kRefusalPrefix = "生成的 config.toml 自校验失败，已拒绝写入（保留原文件）: ";
constexpr int kAttempts = 5;

std::mutex config_mutex;

enum class Outcome { unchanged, replaced, overtaken };

Result<Outcome> attempt_edit(const Path& path, const ConfigEdit& edit, EditErrorText error_text) {
    const auto step = [&]<class T>(EditStep name, Result<T> result) -> Result<T> {
        if (!result) return fail(error_text(name, result.error()));
        return result;
    };
    const auto read = [&] { return step(EditStep::read, read_text_file(path)); };

    const std::optional<std::string> content = TRY(read());
    const std::string_view old_text = content ? without_byte_order_mark(*content) : "";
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

Result<bool> edit_config(const Path& path, const ConfigEdit& edit, EditErrorText error_text) {
    const std::scoped_lock lock(config_mutex);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Outcome outcome = TRY(attempt_edit(path, edit, error_text));
        if (outcome != Outcome::overtaken) return outcome == Outcome::replaced;
    }
    return fail(error_text(EditStep::rename, "another program keeps changing the file"));
}

Result<bool> edit_config(const ConfigEdit& edit) {
    const Path path = TRY(require_home(codex_config_path()));
    return edit_config(path, edit);
}

Result<std::string> validated_config(std::string text) {
    TRY(prefixed(kRefusalPrefix, check_toml(text)));
    return text;
}

std::unexpected<std::string> validation_refusal(std::string_view cause) {
    return fail("{}{}", kRefusalPrefix, cause);
}

bool is_validation_refusal(std::string_view error) {
    return error.starts_with(kRefusalPrefix);
}

}  // namespace tarvel
