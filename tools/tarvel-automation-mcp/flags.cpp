/*
 * Reads command-line arguments into an `Input`, guided by a table of flags that the caller
 * supplies, and prints that same table as help. Parsing ends quietly at the first argument that is
 * not a flag, and with a `FlagStop` at the first mistake or request for help; only a mistake puts
 * text in it.
 */
#include "flags.h"

#include <algorithm>

namespace tarvel::automation {
namespace {

// A lone "-" and "--" both end the flags.
bool is_flag(std::string_view argument) {
    return argument.size() > 1 && argument.starts_with('-') && argument != "--";
}

std::unexpected<FlagStop> mistake(std::string_view problem, std::string_view subject) {
    return std::unexpected(FlagStop{fmt::format("{}{}", problem, subject)});
}

}  // namespace

std::expected<Input, FlagStop> parse_flags(std::span<const Flag> flags, std::span<const std::string> arguments) {
    Input in;
    for (auto next = arguments.begin(); next != arguments.end() && is_flag(*next);) {
        const std::string_view argument = *next++;
        const std::string_view body = argument.substr(argument.starts_with("--") ? 2 : 1);
        if (body.starts_with('-') || body.starts_with('=')) return mistake("bad flag syntax: ", argument);

        const std::string_view name = body.substr(0, body.find('='));
        if (name == "h" || name == "help") return std::unexpected(FlagStop{});
        const auto flag = std::ranges::find(flags, name, &Flag::name);
        if (flag == flags.end()) return mistake("flag provided but not defined: -", name);

        // "-name=" has a value of its own, an empty one. Without "=", the next argument is the
        // value, even if it starts with a dash.
        const bool has_own_value = name.size() < body.size();
        if (!has_own_value && next == arguments.end()) return mistake("flag needs an argument: -", name);
        // A flag without a field adds a folder each time it is given; for the others, the last
        // value wins.
        std::string& value = flag->field != nullptr ? in.*flag->field : in.Cwds.emplace_back();
        value = has_own_value ? body.substr(name.size() + 1) : *next++;
    }
    return in;
}

std::string usage_listing(std::string_view subcommand, std::span<const Flag> flags) {
    std::string listing = fmt::format("Usage of {}:\n", subcommand);
    for (const Flag& flag : flags) {
        listing +=
            fmt::format("  -{} {}\n    \t{}\n", flag.name, flag.field != nullptr ? "string" : "value", flag.help);
    }
    return listing;
}

}  // namespace tarvel::automation
