#include "sync/login_mode.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "account/chatgpt_login.h"
#include "account/credential_keys.h"
#include "account/keychain.h"
#include "base/json.h"
#include "headless/memory_store.h"
#include "platform/credentials.h"
#include "unit/support/results.h"
#include "unit/support/scripted_server.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

constexpr std::string_view kAllows = "a1";
constexpr std::string_view kForbids = "b2";

/// An admin server whose first policy answer waits until `answer_first`, and whose workspace `kForbids` is an
/// enterprise one that allows no personal ChatGPT.
class SlowPolicy {
public:
    SlowPolicy() { profile.set_env("TARVEL_ADMIN_URL", server.url()); }
    ~SlowPolicy() { memory_store::reset(); }

    std::promise<void> first_asked;
    std::promise<void> answer_first;
    TestProfile profile;

private:
    std::string answer(const std::string& request) {
        if (!request.starts_with("GET /api/v1/me/policy")) return http_answer(404);
        if (!asked_once_.exchange(true)) {
            first_asked.set_value();
            answer_first.get_future().wait();
        }
        const std::string_view workspace = request.contains(fmt::format("workspace={}", kForbids)) ? kForbids : kAllows;
        return http_answer(200, json_text({{"workspace_id", workspace},
                                           {"workspace_type", workspace == kForbids ? "enterprise" : "team"}}));
    }

    std::atomic<bool> asked_once_ = false;
    const ScriptedServer server{[this](const std::string& request) { return answer(request); }};
};

TEST(PersonalChatgpt, IsDecidedByThePolicyOfTheWorkspaceInForceWhenItIsChosen) {
    SlowPolicy company;
    must(write_credential(kAccessTokenKey, "token"));
    must(keychain_set(kActiveWorkspaceKey, kAllows));

    Result<std::optional<std::string>> choice;
    std::jthread choosing([&] { choice = set_chatgpt_login(true, std::nullopt); });
    company.first_asked.get_future().wait();
    // As the profile's fetch drops a workspace that the member has left, which waits for no other change.
    must(keychain_set(kActiveWorkspaceKey, kForbids));
    company.answer_first.set_value();
    choosing.join();

    EXPECT_EQ(error_of(choice), "组织策略不允许使用个人 ChatGPT 订阅");
    EXPECT_FALSE(get_chatgpt_login());
}

}  // namespace
}  // namespace tarvel
