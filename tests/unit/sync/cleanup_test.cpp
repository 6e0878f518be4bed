/*
 * Runs `uninstall_tarvel` on a temporary profile with two stored tokens, and makes one step fail
 * in each test to see what is left.
 */
#include "sync/cleanup.h"

#include <gtest/gtest.h>

#include "account/credential_keys.h"
#include "account/session_state.h"
#include "account/tokens.h"
#include "headless/memory_store.h"
#include "platform/credentials.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

class Uninstall : public testing::Test {
protected:
    void SetUp() override { must(store_tokens("access", "refresh")); }

    void TearDown() override {
        // The stop function and the store's contents and fault outlive the fixture, so the next
        // test would inherit them.
        set_voice_stop(nullptr);
        memory_store::reset();
    }

    TestProfile profile;
};

TEST_F(Uninstall, DeletesWhatItCanAndFailsOnACredentialThatStays) {
    // Fails the removal of one key and lets all else through. That the refresh token is gone
    // afterwards shows that one failure does not keep the other credential from being deleted.
    memory_store::set_fault([](memory_store::Operation operation, std::string_view key) -> std::optional<std::string> {
        if (operation == memory_store::Operation::remove && key == kAccessTokenKey) return "store is locked";
        return std::nullopt;
    });
    EXPECT_EQ(error_of(uninstall_tarvel()), "store is locked");
    EXPECT_EQ(must(read_credential(kRefreshTokenKey)), std::nullopt);
}

TEST_F(Uninstall, ChangesNothingWhileTheVoiceSidecarCannotBeStopped) {
    const Path catalog = profile.codex_home() / "tarvel-model-catalog.json";
    put_file(catalog, "{}");
    // Both the catalog and the token must survive this refusal, so the sidecar has to be stopped
    // before either is deleted.
    set_voice_stop([]() -> Result<void> { return fail("still speaking"); });

    EXPECT_EQ(error_of(uninstall_tarvel()), "still speaking");
    EXPECT_EQ(file_content(catalog), "{}");
    EXPECT_EQ(must(read_credential(kRefreshTokenKey)), "refresh");
}

}  // namespace
}  // namespace tarvel
