#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Settings of the user's own in `config.toml` with which Codex refuses the sign-in or the provider that we write.
// A sync keeps them, since they are the user's, but must not report that Codex will now work.

namespace tarvel {

struct CodexRefusal {
    enum class Cause {
        chatgpt_login_only,  ///< Codex signs the stand-in API key out at its next start, and stops.
        provider_env_key,    ///< Codex takes the key from a variable instead of the gateway token, or stops without it.
        provider_auth,       ///< Codex will not load a provider that has both a command for its key and a token.
    };

    Cause cause;
    std::size_t line;  ///< In `config.toml`, from 1.
};

std::vector<CodexRefusal> find_codex_refusals(std::string_view config_text);

/// Names the setting and its line, says why Codex refuses, and what to do.
std::string refusal_text(const CodexRefusal& refusal, bool english);

}  // namespace tarvel
