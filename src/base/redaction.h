#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_fwd.h"

// Keeps secrets and conversation content out of what is logged, stored, exported or reported. Every writer of a log
// line, an activity event, an export or a report goes through here.

namespace tarvel {

/// What stands in the place of a secret.
inline constexpr std::string_view kRedacted = "<redacted>";

/// The most characters that `redact_text` returns.
inline constexpr std::size_t kMaxRedactedCharacters = 2000;

/// `text` with "<redacted>" for every secret that the program holds or has read (`known_secrets.h`), and for every
/// one in a form that we know: the values after "Bearer", "token=", "api_key=", "password=" and "Cookie:", the values
/// of members, headers, form fields and settings that name a token, key, password, secret, credential, cookie or
/// authorization, bare JWTs, keys with a prefix that their issuer gives them ("sk-", "ghp_", "AKIA"…) and the bodies
/// of private keys. Web addresses are reduced by `sanitize_url`, and those of other schemes lose their user
/// information, query and fragment. Everything else stays as it stands.
std::string redact_secrets(std::string_view text);

/// `text` without `secret`, wherever and however spelled it stands (`spelled_secrets.h`). A secret of a few bytes would
/// match ordinary words, and is left.
std::string redact_known_secret(std::string_view text, std::string_view secret);

/// Fit for the log: on one line, passed through `redact_secrets`, and cut to length.
std::string redact_text(std::string_view text);

/// Applies `redact_text` to every string in `value`, and blanks the members that hold a conversation, such as "prompt".
void redact_json(Json& value);

/// Scheme, host, port and path only. Nullopt unless `text` is a URL with a plain host.
std::optional<std::string> sanitize_url(std::string_view text);

/// A proxy's address as we show it: "***" for all that stands between its scheme and its last "@", and without its
/// query and fragment.
std::string redact_url_credentials(std::string_view address);

/// `text`, or its first `limit` characters and a mark that says it was cut.
std::string truncate_chars(std::string_view text, std::size_t limit);

}  // namespace tarvel
