#pragma once

#include "codex_config/toml_lines.h"

// A three-way merge of `config.toml` texts, line by line: what changed from a base to one text is carried into
// another. Lines are compared as TOML sees them, without their line breaks.

namespace tarvel {

struct MergedLine {
    /// Where the line comes from: a line of both sides, one that only `ours` changed, or one of `theirs`.
    enum class Source { both, ours, theirs };

    TomlLine line;
    Source source;
};

/// The text of `line` as lines are compared: without its line breaks.
std::string same_form(const TomlLine& line);

/// Whether two lines say the same in the same table, whatever their line breaks.
bool same_line(const TomlLine& a, const TomlLine& b);

/// `ours` with the changes that lead from `base` to `theirs`. Where both sides changed the same lines, the lines that
/// only `ours` has come first and then those of `theirs`; `theirs` wins wherever it took a line of `base` out.
/// A key or table that `theirs` sets is not set again by a line of `ours` alone.
std::vector<MergedLine> merge_lines(const TomlLines& base, const TomlLines& ours, const TomlLines& theirs);

}  // namespace tarvel
