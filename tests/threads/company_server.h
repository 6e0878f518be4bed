#pragma once

#include <string>
#include <string_view>

// The company's admin server, as far as syncs and voice starts need it.

namespace tarvel {

/// The tokens that a sign-in stores for `session`. Its access token has expired at once, so that every session is
/// refreshed while it changes.
std::string signed_in_access_token(std::string_view session);
std::string signed_in_refresh_token(std::string_view session);

/// What the server hands out to a session for a workspace, however often the session was refreshed.
std::string gateway_token(std::string_view session, std::string_view workspace);

/// While on, each configuration carries a gateway token of its own, so that every write of a sync shows: the token of
/// `gateway_token`, "#" and a number. A voice start then hardly ever finds the token it fetched in `config.toml`.
void rotate_gateway_tokens(bool on);

/// The `gateway_token` that `token` was handed out as.
std::string issued_as(std::string_view token);

/// The answer to one request: a configuration for whoever asks, slowly, so that the session can change while a sync
/// waits, and no policy.
std::string company_answer(const std::string& request);

}  // namespace tarvel
