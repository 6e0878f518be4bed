#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What we find out is made to be passed on to support, so no token and no password may be in it.

namespace tarvel {

/// `text` with the value of every proxy variable passed through `redact_url_credentials`.
std::string redact_proxy_credentials(std::string_view text);

/// The tokens that a test has sent or received, and that a server may therefore quote.
struct Secrets {
    std::vector<std::string> tokens;

    /// `text` without those tokens, those that the program holds and the passwords of proxies.
    std::string hide(std::string_view text) const;

    /// For what a server said: also without anything else that `redact_secrets` knows as a secret.
    std::string quote(std::string_view answer) const;

    /// Cut only afterwards, since half a token would not be recognised.
    std::string quote(std::string_view answer, std::size_t limit) const;
};

}  // namespace tarvel
