#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/json_fwd.h"
#include "base/result.h"

// "Bring your own key": a member's personal provider keys, in place of the company's gateway.

namespace tarvel {

struct ByokChannel {
    std::string id;
    std::string name;
    std::string provider;
    std::string base_url;
    std::string api_key;
    std::vector<std::string> models;
    std::string path;  ///< "direct" or "gateway".
    std::int32_t priority = 0;
    bool fallback_enabled = false;
    bool enabled = false;

    /// From an object with all ten members, in snake or camel case, or from a list of the ten values.
    static Result<ByokChannel> from_json(const Json& json);
    Json to_json() const;
};

using ByokChannels = std::vector<ByokChannel>;

enum class ByokPlan { basic, pro };

/// Team plans and unknown ones are refused, each with a text for the user.
Result<ByokPlan> parse_byok_plan(std::string_view plan);

/// The channels in their normal form: preset addresses, sorted models, priorities counted from 0 in list order.
Result<ByokChannels> validate_byok_channels(ByokPlan plan, ByokChannels channels);

/// The first enabled channel that goes directly to its provider: only such a one can be given to Codex.
std::optional<ByokChannel> channel_to_apply(const ByokChannels& channels);

/// A stored list that is damaged, or no longer valid for the plan, is `refused`: only saving another repairs it.
enum class StoredListFailure { unread, refused };

std::string_view kind_name(StoredListFailure failure);

/// The stored list, validated. Empty when none is stored.
KindedResult<ByokChannels, StoredListFailure> load_byok_channels(ByokPlan plan);

/// Validates, stores, and answers what it stored.
Result<ByokChannels> store_byok_channels(ByokPlan plan, ByokChannels channels);

Result<void> delete_byok_channels();

/// Reads the stored list, for any plan, so that its keys are masked in all that is written from then on.
void remember_stored_byok_keys();

inline constexpr std::string_view kChannelCommentPrefix = "# tarvel channel ";

/// The last line of `config.toml` while `channel` is in use, without its line break. See `ConfigInputs`.
std::string byok_channel_comment(const ByokChannel& channel);

/// Whether a line of `config.toml` is such a comment.
bool is_byok_channel_comment(std::string_view line);

}  // namespace tarvel
