#include <gtest/gtest.h>

#include "account/admin_request.h"
#include "account/chatgpt_login.h"
#include "account/workspace_plan.h"
#include "base/json.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

WorkspacePolicy policy_in(std::string_view answer, std::optional<std::string_view> workspace = std::nullopt) {
    return read_policy(must(parse_json(answer)), workspace);
}

TEST(WorkspaceUrl, TakesOnlyAnIdThatCannotChangeTheAddress) {
    EXPECT_EQ(workspace_url("https://h/prefix///", "/me", "0f3c-AB12"), "https://h/prefix/me?workspace=0f3c-AB12");
    for (const auto* id : {"", " a", "a_b", "g", "a&b=c"}) EXPECT_EQ(workspace_url("h", "/me", id), "h/me") << id;
}

TEST(MeConfig, IsReadStrictly) {
    const auto with = [](std::string_view rest) {
        return parse_me_config(fmt::format(R"({{"token": "secret", "base_url": "u"{}}})", rest));
    };
    const MeConfig config = must(with(R"(, "models": ["m"], "workspace_plan": null, "x": {"token": 1}, "x": 2,
                                         "default_reasoning_effort": {"m": "low", "m": "high"})"));
    EXPECT_EQ(config.workspace_plan, std::nullopt);
    EXPECT_EQ(config.default_reasoning_effort.at("m"), "high");

    EXPECT_EQ(error_of(with("")), "missing field `models` at line 1 column 36");
    EXPECT_EQ(error_of(with(R"(, "models": [], "token": "other")")), "duplicate field `token` at line 1 column 68");
    EXPECT_FALSE(with(R"(, "models": [1])"));
    EXPECT_FALSE(with(R"(, "models": [], "supported_reasoning_levels": null)"));
    EXPECT_FALSE(with(R"(, "models": []} {)"));
}

TEST(Policy, IsReadWhole) {
    const WorkspacePolicy expected{5000,    {"a", "", " b "}, {"x", "y"}, "email-magic-link",
                                   "xhigh", "team",           true,       false};
    EXPECT_EQ(policy_in(R"({"workspace_type": "team", "policy": {
        "quotaCapTokens": 5000, "marketplace": {"disabledPlugins": ["a", 1, null, "", " b "]},
        "mcp": {"deny": ["x", "\u3000y ", "", " ", 1]}, "loginMethod": "email-magic-link",
        "reasoning_effort": "xhigh", "pause_auto_update": true, "features": {"personalChatgpt": false}}})"),
              expected);
}

TEST(Policy, IgnoresWhatItDoesNotUnderstand) {
    for (const auto* rule : {R"("quotaCapTokens": 0)", R"("quotaCapTokens": -1)", R"("quotaCapTokens": 5e3)",
                             R"("quotaCapTokens": "5")", R"("reasoning_effort": "High")", R"("loginMethod": "sso")",
                             R"("mcp": {"deny": "x"})", R"("features": [true])", R"("workspace_type": "team")"}) {
        EXPECT_EQ(policy_in(fmt::format(R"({{"workspace_type": "", "policy": {{{}}}}})", rule)), WorkspacePolicy())
            << rule;
    }
}

TEST(Policy, CountsOnlyForTheWorkspaceThatWasAskedFor) {
    const auto* answer = R"({"workspace_id": "a", "workspace_type": "team"})";
    EXPECT_TRUE(policy_in(answer, "a").workspace_type);
    EXPECT_FALSE(policy_in(answer, "b").workspace_type);
    EXPECT_FALSE(policy_in(R"({"workspace_type": "team"})", "").workspace_type);
}

TEST(Policy, ForbidsPersonalChatgptByLoginMethodOrToAnEnterprise) {
    EXPECT_TRUE(forbids_personal_chatgpt({.login_method = "email-magic-link", .personal_chatgpt = true}));
    EXPECT_TRUE(forbids_personal_chatgpt({.workspace_type = "enterprise"}));
    EXPECT_FALSE(forbids_personal_chatgpt({.workspace_type = "enterprise", .personal_chatgpt = true}));
    EXPECT_FALSE(forbids_personal_chatgpt({.workspace_type = "team", .personal_chatgpt = false}));
}

TEST(WorkspacePlan, FollowsPlanAndPolicy) {
    using enum WorkspacePlanState;
    const struct {
        std::optional<std::string> plan;
        std::optional<std::string> type;
        WorkspacePlanState expected;
    } cases[] = {
        {" PRO ", {}, pro},    {"basic", "Personal", basic},  {"Enterprise", "personal", team},
        {"pro", "club", team}, {"pro-plus", {}, unconfirmed}, {{}, "personal", unconfirmed},
    };
    for (const auto& [plan, type, expected] : cases) {
        record_workspace_plan({.workspace_plan = plan}, {.workspace_type = type});
        EXPECT_EQ(byok_workspace_plan(), expected) << plan.value_or("no plan");
    }
}

}  // namespace
}  // namespace tarvel
