#pragma once

// The redaction masks the secrets that the program has read. At a start it has read none yet, while a page error or
// a server may quote any of them from the first moment.

namespace tarvel {

/// Reads every secret that the program holds: the tokens and BYOK keys of the credential store, the tokens, headers
/// and MCP environments of `config.toml`, and the passwords of the environment's proxies.
void remember_held_secrets();

}  // namespace tarvel
