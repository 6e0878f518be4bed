/*
 * Follows BYOK channels through storing, loading, validation and JSON parsing. The store is shared
 * by the tests, so the one that uses it resets it first. The list is one for both plans: what was
 * saved under one is loaded under the other and judged by that plan's rules.
 */
#include "codex_config/byok_channels.h"

#include <gtest/gtest.h>

#include "base/json_read.h"
#include "headless/memory_store.h"
#include "platform/credentials.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

// The provider, address and models are deliberately not in normal form, with blanks, a foreign
// address, a duplicate and an empty model, while the channel as a whole still passes validation.
ByokChannel channel(std::string id, std::int32_t priority = 0) {
    return {id, "Name", " openai ", "https://elsewhere", "key", {" b", "a", "", "b"}, "direct", priority, false, true};
}

TEST(ByokChannels, AreStoredInTheirNormalForm) {
    memory_store::reset();
    // With nothing stored, loading gives an empty list and no error.
    EXPECT_TRUE(must(load_byok_channels(ByokPlan::pro)).empty());
    ByokChannels given{channel("z", 5), channel("a 渠道", 5), channel("m", -3)};
    given[2].enabled = false;
    must(store_byok_channels(ByokPlan::basic, given));

    // Loading sorts by priority and numbers the channels anew from 0: m (-3) comes first, and z
    // and a, both at 5, follow with a ahead, so z ends at 2.
    const ByokChannels loaded = must(load_byok_channels(ByokPlan::basic));
    ASSERT_EQ(loaded.size(), 3U);
    EXPECT_EQ(json_text(loaded[2]),
              R"({"id":"z","name":"Name","provider":"openai","base_url":"https://api.openai.com/v1","api_key":"key",)"
              R"("models":["a","b"],"path":"direct","priority":2,"fallback_enabled":false,"enabled":true})");
    // The disabled m is passed over, so a at priority 1 applies. Its blank and two Chinese
    // characters become three underscores, one for each character and not for each byte.
    EXPECT_EQ(byok_channel_comment(channel_to_apply(loaded).value()),
              "# tarvel channel id=a___ provider=openai path=direct priority=1 fallback=false");

    // A list that is stored but cannot be used is refused as such, for the page to offer saving over it.
    ByokChannels through_gateway{channel("g")};
    through_gateway[0].path = "gateway";
    must(store_byok_channels(ByokPlan::pro, through_gateway));
    const auto invalid = load_byok_channels(ByokPlan::basic);
    EXPECT_EQ(error_of(invalid), "Basic BYOK 仅支持直连 channel");
    EXPECT_EQ(invalid.error().kind, StoredListFailure::refused);

    must(write_credential("byok_channels", "{}"));
    const auto damaged = load_byok_channels(ByokPlan::pro);
    EXPECT_EQ(json_text(Json(damaged.error())), R"({"kind":"stored_list_refused","message":"BYOK channel 数据损坏"})");
}

TEST(ByokChannels, AreRefusedAtTheFirstFault) {
    const std::pair<Json, std::string> cases[] = {
        {{{"id", std::string(121, 'x')}}, "BYOK channel id 无效"},
        {{{"name", "  "}}, "BYOK channel name 无效"},
        {{{"api_key", " "}, {"provider", "x"}}, "BYOK channel c 缺少 API key"},
        {{{"provider", " OpenAI"}}, "不支持的 BYOK provider:  OpenAI"},
        {{{"path", "Direct"}}, "BYOK channel path 必须是 direct 或 gateway"},
        {{{"models", {" "}}}, "BYOK channel c 至少需要一个模型"},
        {{{"path", "gateway"}, {"api_key", ""}}, "Basic BYOK 仅支持直连 channel"},
    };
    // A case overlays its change on a valid channel. Where two faults meet, the message shows
    // which check runs first: the missing key before the unknown provider, and the plan's limit
    // before the key.
    for (const auto& [change, error] : cases) {
        Json changed = channel("c");
        changed.update(change);
        EXPECT_EQ(error_of(validate_byok_channels(ByokPlan::basic, {must(ByokChannel::from_json(changed))})), error);
    }
    EXPECT_EQ(parse_byok_plan(" PRO "), ByokPlan::pro);
    EXPECT_TRUE(error_of(parse_byok_plan("Enterprise")).starts_with("Team BYOK"));
    EXPECT_TRUE(error_of(parse_byok_plan("")).contains("不可用"));
}

TEST(ByokChannels, AreReadInEitherSpellingOrAsAList) {
    const auto read = [](const std::string& text) { return parse_json_as<ByokChannel>(text); };
    // The object is left open so that the reads below can append a member and the closing brace.
    const std::string members = R"({"id":"i","name":"n","provider":"p","baseUrl":"u","apiKey":"k","models":["m"],)"
                                R"("path":"d","priority":1,"fallbackEnabled":true)";
    EXPECT_EQ(must(read(members + R"(,"enabled":false})")).to_json(),
              must(read(R"(["i","n","p","u","k",["m"],"d",1,true,false])")).to_json());
    EXPECT_EQ(error_of(read(members + "}")), "missing field `enabled`");
    // Both spellings fill the same field, so apiKey followed by api_key is a duplicate.
    EXPECT_EQ(error_of(read(members + R"(,"api_key":"k"})")), "duplicate field `api_key`");
    EXPECT_FALSE(read(R"(["i"])") || read("1"));
}

}  // namespace
}  // namespace tarvel
