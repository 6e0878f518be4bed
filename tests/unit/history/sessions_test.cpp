#include "history/sessions.h"

#include "base/json.h"
#include "history/line_reader.h"
#include "history/session_index.h"
#include "history/transcript.h"
#include "unit/history/rollouts.h"

namespace tarvel {
namespace {

class Sessions : public WithRollouts {
protected:
    void put_index(std::string_view text) { put_file(profile.codex_home() / "session_index.jsonl", text); }
};

std::string meta(std::string_view id, std::string_view timestamp = "t") {
    return line("session_meta", fmt::format(R"({{"id":"{}","cwd":"/w"}})", id), timestamp);
}

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + '0' + std::string(depth, ']');
}

TEST_F(Sessions, AreListedByTheirLastLineWithATitle) {
    const std::string tool_call = line("response_item", R"({"type":"function_call"})", "8");
    put_rollout("a", line("other", "{}", "1") + meta("a", "2") + message("user", "", "3") +
                         message("user", " 二" + std::string(60, 'x'), "4") + message("developer", "no", "5") +
                         message("assistant", "yes", "6") + tool_call + R"({"timestamp":"9","type":"event_msg","pay)");
    put_rollout("b", meta("b", "9") + message("user", "hi", ""));
    put_rollout("c", "");
    put_index(R"({"id":"b","thread_name":"old"})"
              "\n"
              R"({"id":"b","thread_name":"new"})"
              "\r\n"
              R"({"id":"b"})");

    EXPECT_EQ(
        json_text(codex_sessions()),
        R"([{"id":"b","thread_name":"new","cwd":"/w","first_ts":"9","last_ts":"9","message_count":1},)"
        R"({"id":"a","thread_name":"二)" +
            std::string(47, 'x') +
            R"(","cwd":"/w","first_ts":"1","last_ts":"8","message_count":3},)"
            R"j({"id":"rollout-c","thread_name":"(无标题)","cwd":null,"first_ts":"","last_ts":"","message_count":0}])j");
}

TEST_F(Sessions, CountMessagesHoweverTheirLinesAreLaidOut) {
    const std::string_view lines[] = {
        R"({ "type": "response_item", "payload": { "type": "message", "role": "user" } })",
        R"({"payload":{"role":"user","type":"message"},"type":"response_item"})",
        R"({"a":{"b":1,"type":"event_msg"},"type":"response_item","payload":{"type":"message","role":"user"}})",
        R"({"a":1,"type":"response_item","payload":{"role":"user","type":"message"}})",
        R"({"a":1,"type":"response\u005fitem","payload":{"type":"\u006dessage","role":"user"}})",
        R"({"a":123456789012345678901234567890,"type":"response_item","payload":{"type":"message","role":"user"}})",
    };
    for (const std::string_view text : lines) {
        put_rollout("a", text);
        EXPECT_EQ(codex_sessions().at(0).message_count, 1) << text;
    }
}

TEST_F(Sessions, LoseOnlyTheirBrokenLines) {
    const auto answer_with = [](const std::string& extra) {
        return line("response_item", R"({"type":"message","role":"assistant","content":"kept","x":)" + extra + "}");
    };
    const std::string long_text(300'000, 'x');
    put_rollout("a", message("assistant", std::string(LineReader::kMaxLineSize, 'x')) + message("user", long_text) +
                         std::string("\0\xFF\x7F\n", 4) + message("assistant", "half \xE4\xB8") + "[1]\n" +
                         answer_with(nested(100'000)) + answer_with(nested(127)) + answer_with(nested(126)) +
                         message("assistant", "cut").substr(0, 90));

    const auto transcript = codex_session_transcript("a");
    ASSERT_EQ(transcript.size(), 2);
    EXPECT_EQ(transcript[0].text, long_text);
    EXPECT_EQ(transcript[1].text, "kept");
    EXPECT_EQ(codex_sessions().at(0).message_count, 2);
}

TEST_F(Sessions, ShowEachAnswerWithItsModelAndTokens) {
    const auto usage = [](int total) {
        return line(
            "event_msg",
            fmt::format(
                R"({{"type":"token_count","info":{{"last_token_usage":{{"input_tokens":-1,"output_tokens":2,"total_tokens":{}}}}}}})",
                total));
    };
    put_rollout(
        "x-abc",
        usage(1) + line("turn_context", R"({"model":"m"})") +
            line("response_item",
                 R"({"type":"message","role":"assistant","content":[{"text":" a"},{"image":1},{"text":"b"}]})") +
            usage(2) + message("assistant", " ") + message("user", "next", "") + usage(3));

    EXPECT_EQ(json_text(codex_session_transcript("abc")),
              R"([{"role":"assistant","text":" ab","ts":"t",)"
              R"("tokens":{"input":0,"cached_input":0,"output":2,"reasoning_output":0,"total":2},"model":"m"},)"
              R"({"role":"user","text":"next","ts":""}])");
    EXPECT_TRUE(codex_session_transcript("../x").empty());
}

TEST_F(Sessions, CountTheTokensOfEachTurnOnItsOwnAnswers) {
    const auto usage = [](int total) {
        return line(
            "event_msg",
            fmt::format(R"({{"type":"token_count","info":{{"last_token_usage":{{"total_tokens":{}}}}}}})", total));
    };
    const std::string turn_started = line("event_msg", R"({"type":"task_started"})");
    const std::string tool_call = line("response_item", R"({"type":"function_call","name":"shell"})");
    put_rollout("a", turn_started + message("user", "one") + message("assistant", "first") + usage(1) + turn_started +
                         usage(0) + message("user", "two") + tool_call + usage(2) + message("assistant", "commentary") +
                         tool_call + usage(3) + message("assistant", "second") + usage(4) + message("user", "three") +
                         tool_call + usage(5) + message("assistant", "third"));

    std::vector<std::pair<std::string, std::optional<std::uint64_t>>> totals;
    for (const TranscriptMessage& message : codex_session_transcript("a")) {
        totals.emplace_back(message.text,
                            message.tokens.transform([](const TokenUsage& tokens) { return tokens.total; }));
    }
    EXPECT_EQ(totals, (decltype(totals){{"one", std::nullopt},
                                        {"first", 1},
                                        {"two", std::nullopt},
                                        {"commentary", 3},
                                        {"second", 4},
                                        {"three", std::nullopt},
                                        {"third", 5}}));
}

TEST_F(Sessions, AreExportedAsMarkdown) {
    put_rollout("abc", meta("abc", "1") + message("user", "Why?", "") + message("assistant", "So.", "2"));
    EXPECT_EQ(
        export_session_markdown("abc"),
        "# Why?\n\n- **时间 / Time**: 1 → 2\n- **目录 / cwd**: `/w`\n- **消息数 / Messages**: 2\n"
        "- **会话 ID / Session**: `abc`\n\n---\n\n**user**\n\nWhy?\n\n---\n\n**assistant** · 2\n\nSo.\n\n---\n\n");
    EXPECT_EQ(export_session_markdown("gone"), "# gone\n\n- **会话 ID / Session**: `gone`\n\n---\n\n");
}

/// A message with the kinds of its parts, as the agent tags them.
std::string tagged(std::string_view role, std::string_view kinds, std::string_view texts) {
    return line("response_item",
                fmt::format(R"({{"type":"message","role":"{}","content":[{}],)"
                            R"("internal_chat_message_metadata_passthrough":{{"content_item_kinds":[{}]}}}})",
                            role, texts, kinds));
}

TEST_F(Sessions, HoldOnlyWhatThePersonTypedAsTheirs) {
    const std::string context = tagged(
        "user", R"("agents_md.instructions","environments.environment_context")",
        R"({"type":"input_text","text":"# AGENTS.md instructions for /w\n\n<INSTRUCTIONS>\nBe brief.\n</INSTRUCTIONS>"},)"
        R"({"type":"input_text","text":"<environment_context>\n  <cwd>/w</cwd>\n</environment_context>"})");
    const std::string prompt = R"({"type":"input_text","text":"Say hello"})";
    put_rollout("abc", meta("abc") + tagged("developer", R"("permissions.instructions")", prompt) + context +
                           tagged("user", R"("user.text")", prompt) +
                           tagged("assistant", R"("unknown")", R"({"type":"output_text","text":"Hello."})") +
                           tagged("user", R"(7,"user.text")", R"({"type":"input_text","text":"Thanks"})"));

    EXPECT_EQ(codex_sessions().at(0).thread_name, "Say hello");
    EXPECT_EQ(codex_sessions().at(0).message_count, 3);
    EXPECT_EQ(json_text(codex_session_transcript("abc")),
              R"([{"role":"user","text":"Say hello","ts":"t"},{"role":"assistant","text":"Hello.","ts":"t"},)"
              R"({"role":"user","text":"Thanks","ts":"t"}])");
    EXPECT_TRUE(export_session_markdown("abc").starts_with("# Say hello\n\n"));
}

TEST_F(Sessions, AreTitledByWhatThePersonTypedAlone) {
    const std::pair<std::string_view, std::string> cases[] = {
        {R"([{"text":"<image name=[Image #1] path=\"/home/me/red.png\">"},{"type":"input_image","image_url":"data:"},)"
         R"({"text":"</image>"},{"text":"Describe it"}])",
         "Describe it"},
        {R"([{"text":"<image name=[Image #1]>"},{"text":"is what I typed"}])",
         "<image name=[Image #1]>is what I typed"},
        {R"("Please tell me what this long prompt says, in a few words")",
         "Please tell me what this long prompt says, in a"},
    };
    for (const auto& [content, title] : cases) {
        put_rollout("a",
                    line("response_item", fmt::format(R"({{"type":"message","role":"user","content":{}}})", content)));
        EXPECT_EQ(codex_sessions().at(0).thread_name, title) << content;
    }
}

TEST_F(Sessions, ShowTheImagesOfAPromptByTheirNames) {
    const auto image = [](int number, std::string_view file) {
        return fmt::format(R"({{"type":"input_text","text":"<image name=[Image #{}] path=\"/home/me/{}.png\">"}},)"
                           R"({{"type":"input_image","image_url":"data:image/png;base64,iVBORw0K"}},)"
                           R"({{"type":"input_text","text":"</image>"}})",
                           number, file);
    };
    const std::string images = image(1, "red") + "," + image(2, "blue");
    put_rollout("abc", meta("abc") + tagged("user", R"("user.text","user.image","user.text")", images) +
                           tagged("user", R"("user.text","user.image","user.text","user.text")",
                                  images + R"(,{"type":"input_text","text":"Which is warmer?"})"));

    EXPECT_EQ(codex_sessions().at(0).thread_name, "Which is warmer?");
    EXPECT_EQ(json_text(codex_session_transcript("abc")),
              R"([{"role":"user","text":"[Image #1]\n[Image #2]","ts":"t"},)"
              R"({"role":"user","text":"[Image #1]\n[Image #2]\nWhich is warmer?","ts":"t"}])");
    const std::string markdown = export_session_markdown("abc");
    EXPECT_TRUE(markdown.contains("\n\n[Image #1]\n[Image #2]\nWhich is warmer?\n\n")) << markdown;
    EXPECT_FALSE(markdown.contains(".png")) << markdown;
}

TEST_F(Sessions, AreCutToTheLatestFiveHundred) {
    for (int i = 100; i <= 600; ++i) put_rollout(std::to_string(i), meta(std::to_string(i), std::to_string(i)));
    const auto listed = codex_sessions();
    ASSERT_EQ(listed.size(), 500);
    EXPECT_EQ(listed.front().id, "600");
    EXPECT_EQ(listed.back().id, "101");
}

TEST_F(Sessions, AreAuditedFromTheIndexWithTheirFolders) {
    put_file(sessions / "any-name.jsonl", meta("a"));
    put_rollout("b", "\n" + meta("b"));
    put_index(R"({"id":"a","updated_at":"1"})"
              "\n"
              R"({"id":7})"
              "\n\xFF\n"
              R"({"id":"b","thread_name":"","updated_at":"2"})");
    EXPECT_EQ(json_text(audit_log()), R"([{"id":"b","thread_name":"","updated_at":"2","cwd":null},)"
                                      R"j({"id":"a","thread_name":"(无标题)","updated_at":"1","cwd":"/w"}])j");
}

}  // namespace
}  // namespace tarvel
