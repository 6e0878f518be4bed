#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "codex_config/compose_config.h"

// What a sync takes out of the user's part of `config.toml` or changes in it (a model of the user's, a detail mode,
// a feature switch) is kept in our folder, beside the user's part as the sync leaves it. Giving the file back then
// carries whatever changed since into the kept text, so the user's lines come back where they stood, and a file that
// nobody touched comes back byte for byte.

namespace tarvel {

/// `compose_config` of `old_text`, the text of the `config.toml` at `path`, once what it drops has been kept. It fails
/// when that cannot be kept, which would be lost. MCP servers that it withheld under the policy come back when the
/// policy allows them again.
EditResult<std::string> compose_keeping_original(const Path& path, std::string_view old_text,
                                                 const ConfigInputs& inputs);

/// A `config.toml` text given back.
struct GivenBackConfig {
    std::string text;
    /// Where a record lies that could not be used: what a sync took out or changed did not come back.
    std::optional<Path> damaged_record;

    bool operator==(const GivenBackConfig&) const = default;
};

/// `config_text` given back: without what is ours, and with what is kept for it. Nullopt when nothing in it is ours.
/// A record that cannot be used is set aside, never overwritten, and all that is ours still goes. An edit may be asked
/// again: `set_aside` is where the call before it for the same give-back set the record, which it finds no longer.
std::optional<GivenBackConfig> given_back_config(const Path& path, std::string_view config_text,
                                                 const MachineFacts& machine,
                                                 const std::optional<Path>& set_aside = std::nullopt);

/// The settings of the user's that a sync takes out or changes, which come back only from the record.
std::vector<std::string> settings_kept_by_the_record();

/// Once the file has been given back. A failure only leaves a record that the next sync sees to be stale.
void forget_original_config();

}  // namespace tarvel
