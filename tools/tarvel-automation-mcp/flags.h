#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "automation/record.h"

namespace tarvel::automation {

struct Flag {
    std::string_view name;
    /// Null for the flag that may be repeated, which adds to `Cwds`.
    std::string Input::* field;
    std::string_view help;
};

/// Why the flags gave no input: a mistake, or with none the wish for help.
struct FlagStop {
    std::optional<std::string> mistake;
};

/// Takes "-name value", "--name value" and "-name=value", up to the first argument that is not a flag.
std::expected<Input, FlagStop> parse_flags(std::span<const Flag> flags, std::span<const std::string> arguments);

std::string usage_listing(std::string_view subcommand, std::span<const Flag> flags);

}  // namespace tarvel::automation
