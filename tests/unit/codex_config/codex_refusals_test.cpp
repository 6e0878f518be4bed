#include "codex_config/codex_refusals.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

using enum CodexRefusal::Cause;

TEST(CodexRefusals, FindsTheSettingsHoweverTheyAreSpelled) {
    const struct {
        const char* text;
        std::vector<std::pair<CodexRefusal::Cause, std::size_t>> expected;
    } cases[] = {
        {"# mine\r\nforced_login_method = \"chatgpt\" # laptop\r\n", {{chatgpt_login_only, 2}}},
        {"\"forced_login_method\" = 'chatgpt'", {{chatgpt_login_only, 1}}},
        {"forced_login_method = \"api\"", {}},
        {"notes = \"\"\"\nforced_login_method = \"chatgpt\"\n\"\"\"\n[profiles.p]\nforced_login_method = \"chatgpt\"",
         {}},
        {"[model_providers.tarvel]\nname = \"tarvel\"\nenv_key = \"MY_KEY\"", {{provider_env_key, 3}}},
        {"model_providers.tarvel.env_key = \"MY_KEY\"\n[model_providers.mine]\nenv_key = \"MY_KEY\"",
         {{provider_env_key, 1}}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::pair<CodexRefusal::Cause, std::size_t>> found;
        for (const CodexRefusal& refusal : find_codex_refusals(text)) found.emplace_back(refusal.cause, refusal.line);
        EXPECT_EQ(found, expected) << text;
    }
}

TEST(CodexRefusals, NeverQuoteTheVariableThatMayHoldAKey) {
    const auto refusals = find_codex_refusals("[model_providers.tarvel]\nenv_key = \"sk-live-secret\"");
    ASSERT_EQ(refusals.size(), 1u);
    for (const bool english : {false, true}) {
        const std::string text = refusal_text(refusals[0], english);
        EXPECT_TRUE(text.contains("env_key") && text.contains("2")) << text;
        EXPECT_FALSE(text.contains("sk-live")) << text;
    }
}

}  // namespace
}  // namespace tarvel
