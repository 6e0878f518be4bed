#include "account/device.h"
#include "account/handoff.h"
#include "account/keychain.h"
#include "account/sync_intent.h"
#include "account/tokens.h"
#include "account/workspace_plan.h"
#include "platform/files.h"
#include "platform/user_folders.h"
#include "unit/account/fresh_session.h"

namespace tarvel {
namespace {

using Session = FreshSession;

void confirm_plan() {
    record_workspace_plan({.workspace_plan = "pro"}, {});
}

bool plan_is_confirmed() {
    return byok_workspace_plan() != WorkspacePlanState::unconfirmed;
}

TEST_F(Session, SigningInOvertakesAllWorkOfTheOldSession) {
    must(store_tokens("access", "refresh"));
    must(keychain_set("user_id", "ada"));
    confirm_plan();
    const TokenSnapshot tokens = must(snapshot_tokens());
    put_file(*handoff_marker_path(), "");
    const SyncIntent intent = take_sync_intent();
    const std::uint64_t voice = VOICE_GENERATION;
    EXPECT_TRUE(check_token_snapshot(tokens) && check_sync_intent(intent) && intent.handoff);

    must(store_tokens("access", "refresh"));

    EXPECT_EQ(error_of(check_token_snapshot(tokens)), kSessionChangedText);
    EXPECT_EQ(error_of(check_sync_intent(intent)), "本地配置意图已变化，已丢弃过期配置");
    EXPECT_EQ(VOICE_GENERATION, voice + 1);
    EXPECT_EQ(voice_stops, 2);
    EXPECT_FALSE(stored("user_id") || handoff_active() || plan_is_confirmed());
}

TEST_F(Session, AHalfStoredSignInNeverMixesTwoAccounts) {
    const std::string too_long(1281, 'r');
    EXPECT_FALSE(store_tokens("access of bob", too_long));
    EXPECT_EQ(stored("access_token"), std::nullopt);

    must(store_tokens("access of ada", "refresh of ada"));
    EXPECT_FALSE(store_tokens("access of bob", too_long));
    EXPECT_EQ(stored("access_token"), "access of ada");
    EXPECT_EQ(stored("refresh_token"), "refresh of ada");

    int writes = 0;
    memory_store::set_fault([&](Operation operation, std::string_view) -> std::optional<std::string> {
        if (operation == Operation::write && ++writes > 1) return "store is full";
        return std::nullopt;
    });
    EXPECT_EQ(error_of(store_tokens("access of bob", "refresh of bob")), "store is full");
    EXPECT_EQ(stored("access_token"), std::nullopt);
}

TEST_F(Session, AVoiceSidecarThatWillNotStopBlocksSignInButNotSignOut) {
    must(store_tokens("old access", "old refresh"));
    voice_stop_outcome = fail("still running");

    EXPECT_EQ(error_of(store_tokens("new access", "new refresh")), "still running");
    EXPECT_EQ(error_of(keychain_set("access_token", "new access")), "still running");
    EXPECT_EQ(stored("access_token"), "old access");

    EXPECT_EQ(error_of(keychain_delete("access_token")), "still running");
    EXPECT_EQ(error_of(snapshot_tokens()), "未登录：缺 access token");
}

TEST_F(Session, OnlyARealChangeOfWorkspaceDisturbsAnything) {
    must(keychain_set("active_workspace", "a"));
    const ActiveWorkspace first = must(read_active_workspace());
    confirm_plan();

    must(keychain_set("active_workspace", "a"));
    must(keychain_set("Active_workspace", "b"));
    EXPECT_TRUE(guard_workspace_selection(first));
    EXPECT_TRUE(plan_is_confirmed());
    EXPECT_EQ(voice_stops, 1);

    must(keychain_delete("active_workspace"));
    must(keychain_set("active_workspace", "a"));
    EXPECT_EQ(error_of(guard_workspace_selection(first)),
              "workspace selection changed while configuration was syncing; discarded stale config");
    EXPECT_FALSE(plan_is_confirmed());
    EXPECT_EQ(voice_stops, 3);
}

TEST_F(Session, AWorkspaceChangedFromOutsideIsAdoptedOnceTheVoiceHasStopped) {
    const ActiveWorkspace before = must(read_active_workspace());
    must(write_credential("active_workspace", "b"));

    voice_stop_outcome = fail("still running");
    EXPECT_EQ(error_of(read_active_workspace()), "still running");
    voice_stop_outcome = {};
    EXPECT_EQ(must(read_active_workspace()), (ActiveWorkspace{"b", before.version + 1}));
    EXPECT_EQ(voice_stops, 2);
}

TEST_F(Session, EveryChangeOfIntentOvertakesASyncEvenWhenNothingLooksDifferent) {
    const SyncIntent before_write = take_sync_intent();
    must(keychain_set("chatgpt_login_mode", "true"));
    EXPECT_FALSE(take_sync_intent().personal_chatgpt);
    EXPECT_FALSE(check_sync_intent(before_write));

    must(create_folders(*handoff_marker_path()));
    const SyncIntent before_clearing = take_sync_intent();
    clear_handoff();
    EXPECT_TRUE(handoff_active());
    EXPECT_FALSE(check_sync_intent(before_clearing));
}

TEST_F(Session, TheDeviceIdSurvivesAFailingStore) {
    must(write_credential("device_id", "sixteen-letters!"));
    break_store(Operation::read, "device_id");
    const std::string stand_in = get_or_create_device_id();
    EXPECT_EQ(get_or_create_device_id(), stand_in);

    mend_store();
    EXPECT_EQ(get_or_create_device_id(), "sixteen-letters!");
}

TEST_F(Session, AnUnusableDeviceIdIsReplaced) {
    const std::string id = get_or_create_device_id();
    EXPECT_EQ(id.size(), 32);
    EXPECT_EQ(stored("device_id"), id);

    must(write_credential("device_id", "fifteen-letters"));
    get_or_create_device_id();
    EXPECT_EQ(stored("device_id"), id);

    must(write_credential("device_id", "undecodable, as the fault says"));
    using Fault = std::optional<Failure<CredentialFailure>>;
    memory_store::set_fault([](Operation operation, std::string_view) -> Fault {
        if (operation == Operation::read)
            return Fault({CredentialFailure::undecodable, std::string(kUndecodableCredentialText)});
        return std::nullopt;
    });
    get_or_create_device_id();
    mend_store();
    EXPECT_EQ(stored("device_id"), id);
}

}  // namespace
}  // namespace tarvel
