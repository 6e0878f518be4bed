#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

// The only way in which `config.toml` is changed.

namespace tarvel {

/// The new text for the old one. It must take no lock, and may be asked more than once.
using ConfigEdit = std::function<Result<std::string>(std::string_view text)>;

enum class EditStep { read, validate, create_folder, write, rename };

/// Words the failure of a step for the user. `cause` is the system's or the parser's text.
using EditErrorText = std::string (*)(EditStep step, std::string_view cause);

std::string standard_edit_error_text(EditStep step, std::string_view cause);

/// Reads the file, applies `edit` and replaces the file atomically, all under one innermost lock. Answers whether the
/// text changed; if it did not, nothing is written or created. A missing file is the empty text, an unreadable one is
/// an error, and so is an edit that turns text that parses into text that does not.
Result<bool> edit_config(const Path& path, const ConfigEdit& edit, EditErrorText error_text = standard_edit_error_text);

/// The same for the `config.toml` of the Codex home.
Result<bool> edit_config(const ConfigEdit& edit);

/// `text` if it parses, and else the refusal. For an edit that must not leave even an already broken file broken.
Result<std::string> validated_config(std::string text);

/// The refusal of a text that does not parse, for the parser's `cause`.
std::unexpected<std::string> validation_refusal(std::string_view cause);

/// Whether `error` is that refusal.
bool is_validation_refusal(std::string_view error);

}  // namespace tarvel
