/*
 * Routes a change of one credential by its key, so that the entries other work depends on go
 * through the functions that lock and invalidate for them. Other keys go straight to the
 * credential store.
 */
#include "account/keychain.h"

#include "account/active_workspace.h"
#include "account/chatgpt_login.h"
#include "account/credential_keys.h"
#include "account/session_state.h"
#include "account/tokens.h"
#include "platform/credentials.h"

namespace tarvel {
namespace {

bool is_token_key(std::string_view key) {
    return key == kAccessTokenKey || key == kRefreshTokenKey;
}

}  // namespace

Result<void> keychain_set(std::string_view key, std::string_view value) {
    // Take no lock before this: the token functions take both session locks themselves.
    if (is_token_key(key)) return write_token_entry(key, value);
    if (key == kActiveWorkspaceKey) return write_active_workspace(value);
    if (key == kChatgptLoginModeKey) {
        const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
        return write_chatgpt_login_mode(value);
    }
    return write_credential(key, value);
}

Result<void> keychain_delete(std::string_view key) {
    if (is_token_key(key)) return delete_token_entry(key);
    if (key == kActiveWorkspaceKey) return delete_active_workspace();
    return delete_credential(key);
}

}  // namespace tarvel
