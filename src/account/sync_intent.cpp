/*
 * Notes what a sync was started for, and lets it fail later if that has changed.
 */
#include "account/sync_intent.h"

#include "account/chatgpt_login.h"
#include "account/handoff.h"
#include "account/session_state.h"

namespace tarvel {

SyncIntent take_sync_intent() {
    // Braces evaluate from left to right, so the counter is read first. A change during the later
    // reads raises it afterwards, and the check then fails.
    return {SYNC_INTENT_GENERATION, handoff_active(), get_chatgpt_login()};
}

Result<void> check_sync_intent(const SyncIntent& snapshot) {
    if (take_sync_intent() != snapshot) return fail("本地配置意图已变化，已丢弃过期配置");
    return {};
}

}  // namespace tarvel
