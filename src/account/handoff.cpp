#include "account/handoff.h"

#include "account/chatgpt_login.h"
#include "account/session_state.h"
#include "platform/files.h"
#include "platform/user_folders.h"

namespace tarvel {

bool handoff_active() {
    const auto marker = handoff_marker_path();
    return marker && path_exists(*marker);
}

bool handoff_visible(std::string_view admin_base) {
    return handoff_active() && personal_chatgpt_allowed(admin_base, kDefaultPolicyTimeout);
}

void clear_handoff() {
    // Without the lock, which is held while the credential store is waited on. The marker goes before the counter
    // moves, so a sync that checks its intent in between sees the change all the same.
    remove_handoff_marker();
}

void remove_handoff_marker() {
    // We never make a folder there, so one that stands there is not ours to remove.
    if (const auto marker = handoff_marker_path(); marker && !is_folder(*marker)) std::ignore = remove_path(*marker);
    ++SYNC_INTENT_GENERATION;
}

}  // namespace tarvel
