#include "sync/held_secrets.h"

#include "account/credential_keys.h"
#include "codex_config/byok_channels.h"
#include "codex_config/config_readers.h"
#include "net/proxy.h"
#include "platform/credentials.h"

namespace tarvel {

void remember_held_secrets() {
    // Reading a token, or the file, remembers the secrets in it.
    for (const auto key : {kAccessTokenKey, kRefreshTokenKey}) std::ignore = read_credential(key);
    remember_stored_byok_keys();
    std::ignore = readable_config_text();
    net::remember_proxy_passwords();
}

}  // namespace tarvel
