/*
 * Strips secrets from text in layers: hide removes proxy passwords, tokens the program knows and
 * the listed tokens, and quote adds redact_secrets on top.
 */
#include "diagnostics/secrets.h"

#include "base/known_secrets.h"
#include "base/redaction.h"
#include "base/text.h"
#include "net/proxy.h"
#include "platform/environment.h"

namespace tarvel {

std::string redact_proxy_credentials(std::string_view text) {
    std::string redacted(text);
    for (const std::string_view name : net::spellings(net::kProxyAddressVariables)) {
        // Matches only an exact copy of the variable's value, so hide has to run this before the
        // other replacements alter the text.
        if (const auto value = env_var(name)) redacted = replace_all(redacted, *value, redact_url_credentials(*value));
    }
    return redacted;
}

std::string Secrets::hide(std::string_view text) const {
    std::string hidden = without_known_secrets(redact_proxy_credentials(text));
    for (const std::string& token : tokens) hidden = redact_known_secret(hidden, token);
    return hidden;
}

std::string Secrets::quote(std::string_view answer) const {
    return redact_secrets(hide(answer));
}

std::string Secrets::quote(std::string_view answer, std::size_t limit) const {
    return truncate_chars(quote(answer), limit);
}

}  // namespace tarvel
