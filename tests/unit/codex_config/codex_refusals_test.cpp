/*
 * Checks which settings in a config text are reported as making Codex refuse, and how that is
 * worded. The finder gives a cause and a line for a setting, and the wording is built from these
 * two, so a value has no way into the message.
 */
#include "codex_config/codex_refusals.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

using enum CodexRefusal::Cause;

TEST(CodexRefusals, FindsTheSettingsHoweverTheyAreSpelled) {
    const struct {
        const char* text;
        // Causes with their line counted from 1, in the order of the text. A login method inside a
        // profile, inside a multi-line string or below another table's header is not the top-level
        // setting and gives no entry.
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
        {"[model_providers.tarvel]\nauth = { command = \"key\" }", {{provider_auth, 2}}},
        {"a = 1\n[model_providers.tarvel.auth]\ncommand = \"key\"\nargs = []", {{provider_auth, 2}}},
        {"[model_providers.tarvel]\nauth.command = \"key\"\nforced_login_method = \"chatgpt\"", {{provider_auth, 2}}},
        {"forced_login_method = \"chatgpt\"\n[model_providers.tarvel]\nenv_key = \"K\"\nauth.command = \"key\"",
         {{chatgpt_login_only, 1}, {provider_env_key, 3}, {provider_auth, 4}}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::pair<CodexRefusal::Cause, std::size_t>> found;
        for (const CodexRefusal& refusal : find_codex_refusals(text)) found.emplace_back(refusal.cause, refusal.line);
        // The vectors are compared with their order, so a finding in the wrong place fails as
        // well.
        EXPECT_EQ(found, expected) << text;
    }
}

TEST(CodexRefusals, NameTheLineButQuoteNoValueThatMayHoldAKey) {
    const auto refusals =
        find_codex_refusals("[model_providers.tarvel]\nenv_key = \"sk-live-1\"\nauth = { command = \"sk-live-2\" }");
    ASSERT_EQ(refusals.size(), 2u);
    for (const bool english : {false, true}) {
        for (const auto& [refusal, words] : {std::pair(refusals[0], "env_key"), std::pair(refusals[1], "auth")}) {
            const std::string text = refusal_text(refusal, english);
            EXPECT_TRUE(text.contains(words) && text.contains(std::to_string(refusal.line))) << text;
            // Users paste keys into either setting, and the message may end up on screen or in a
            // log.
            EXPECT_FALSE(text.contains("sk-live")) << text;
        }
    }
}

}  // namespace
}  // namespace tarvel
