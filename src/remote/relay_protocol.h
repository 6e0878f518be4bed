#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

// What we say to the company's relay, and what it says to us. docs/server-api.md describes the other end.

namespace tarvel {

struct RelayLogin {
    std::string base_url;
    std::string access_token;
    std::string device_id;
    std::string device_name;

    /// The address to connect to. It holds the token.
    std::string url() const;

    /// `text` without the token, whether plain or as the address has it.
    std::string redacted(std::string_view text) const;
};

struct RelayCommand {
    std::string id;
    std::string text;
};

/// Nullopt for any message that is not a command.
std::optional<RelayCommand> parse_relay_command(std::string_view message);

/// The message that tells the relay how `command` went.
std::string relay_result_message(const RelayCommand& command, const Result<void>& outcome);

}  // namespace tarvel
