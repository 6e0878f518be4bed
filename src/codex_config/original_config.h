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

/// A record that could not be used, and was set aside.
struct UnusableRecord {
    enum class Kind { damaged, other_codex_home };

    Path path;  ///< Where it lies now.
    Kind kind = Kind::damaged;
    /// Those settings of the user's that only it could give back, which the file still had in our hands when the
    /// record was set aside.
    std::vector<std::string> settings;

    bool operator==(const UnusableRecord&) const = default;
};

/// A `config.toml` text given back.
struct GivenBackConfig {
    std::string text;
    /// A record that could not be used: what a sync took out or changed did not come back.
    std::optional<UnusableRecord> unusable_record;

    bool operator==(const GivenBackConfig&) const = default;
};

/// `config_text` given back: without what is ours, and with what is kept for it. Nullopt when nothing in it is ours.
/// A record that cannot be used is set aside, never overwritten, and all that is ours still goes. An edit may be asked
/// again: `set_aside` is the record that the call before it for the same give-back set aside, which it finds no longer.
std::optional<GivenBackConfig> given_back_config(const Path& path, std::string_view config_text,
                                                 const MachineFacts& machine,
                                                 const std::optional<UnusableRecord>& set_aside = std::nullopt);

/// Once the file has been given back. A failure only leaves a record that the next sync sees to be stale.
void forget_original_config();

}  // namespace tarvel
