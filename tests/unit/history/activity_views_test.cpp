#include "history/activity_views.h"

#include "base/known_secrets.h"
#include "base/unicode.h"
#include "history/rollout_events.h"
#include "unit/history/rollouts.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

using RolloutEvents = WithRollouts;

Texts each(const std::vector<ActivityEvent>& events, std::string ActivityEvent::* field) {
    Texts texts;
    for (const ActivityEvent& event : events) texts.push_back(event.*field);
    return texts;
}

Texts derived_ids(std::size_t limit = 100) {
    return each(collect_rollout_events(limit), &ActivityEvent::id);
}

const std::string kAnswer = message("assistant", "yes");

TEST_F(RolloutEvents, CarryWhatEarlierLinesSaidOfTheTurn) {
    put_file(profile.codex_home() / "config.toml",
             "[model_providers.tarvel]\nbase_url = \"https://u:p@gw.test/v1?k=s\"\nexperimental_bearer_token = "
             "\"sk-mine\"\n");
    put_rollout("a",
                line("session_meta", R"({"id":"s","cwd":"/w","model_provider":" Tarvel "})") + kAnswer +
                    line("turn_context", R"({"turn_id":"t1","model":"m","effort":"low"})", "2026-01-01T00:00:00Z") +
                    line("event_msg", R"({"type":"task_started","turn_id":"t2"})", "2026-01-01T00:00:01Z") + kAnswer +
                    line("event_msg", R"({"type":"stream_error","message":"sk-mine is bad, retry 2/5"})",
                         "2026-01-01T00:00:02.5Z") +
                    line("event_msg",
                         R"({"type":"thread_settings_applied","thread_settings":{"model_provider_id":"openai"}})") +
                    line("response_item", R"({"type":"error","error":{"code":1},"id":"r"})"));

    const auto events = collect_rollout_events(100);
    EXPECT_EQ(each(events, &ActivityEvent::id), (Texts{"llm-s-0", "llm-s-1", "llmerr-s-2", "llmerr-s-3"}));
    EXPECT_EQ(each(events, &ActivityEvent::summary),
              (Texts{"LLM 请求", "LLM 请求 · m · low", "LLM 请求失败 · m", "LLM 请求失败"}));

    const Json& failure = events.at(2).payload;
    EXPECT_EQ(events.at(2).error, "<redacted> is bad, retry 2/5");
    EXPECT_EQ(failure.at("attempt"), 2);
    EXPECT_EQ(failure.at("duration_ms"), 2500);
    EXPECT_EQ(failure.at("correlation_id"), "t2");
    EXPECT_EQ(failure.at("endpoint"), "https://gw.test/v1");
    EXPECT_EQ(failure.at("config_source"), "managed_config");
    EXPECT_EQ(events.at(3).payload.at("endpoint"), "https://api.openai.com/v1");
    EXPECT_EQ(events.at(3).payload.at("response_id"), "r");
}

TEST_F(RolloutEvents, ComeOnlyFromAnswersAndRealFailures) {
    put_rollout("a", message("user", "hi") + message("assistant", "no time", "") +
                         line("event_msg", R"({"type":"turn_aborted","reason":"interrupted"})") +
                         line("event_msg", R"({"type":"task_complete","error":null})") +
                         line("event_msg", R"({"type":"turn_aborted","reason":"replaced"})") +
                         line("event_msg", R"({"type":"error","message":7})"));
    const auto events = collect_rollout_events(100);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].error, "turn_aborted: replaced");
    EXPECT_EQ(events[1].error, "error");
}

TEST_F(RolloutEvents, TakeTheStatusThatTheAgentRecorded) {
    const auto failure = [](std::string_view message, std::string_view info) {
        return line("event_msg", fmt::format(R"({{"type":"task_complete","last_agent_message":null,)"
                                             R"("error":{{"message":"{}","codex_error_info":{}}}}})",
                                             message, info));
    };
    put_rollout("a", failure("exceeded retry limit, last status: 429 Too Many Requests",
                             R"({"response_too_many_failed_attempts":{"http_status_code":429}})") +
                         failure("We're currently experiencing high demand.", R"("internal_server_error")") +
                         failure("unexpected status 502 Bad Gateway", R"({"other":{"http_status_code":600}})") +
                         failure("no status", R"({"a":{"http_status_code":404},"b":{}})"));

    const auto events = collect_rollout_events(100);
    ASSERT_EQ(events.size(), 4);
    const std::pair<Json, std::string_view> expected[] = {
        {429, "http_error"}, {500, "http_error"}, {502, "http_error"}, {nullptr, "unknown"}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].payload.at("http_status"), expected[i].first) << events[i].error.value_or("");
        EXPECT_EQ(events[i].payload.at("failure_reason"), expected[i].second) << events[i].error.value_or("");
    }
}

TEST_F(RolloutEvents, AreTakenFromTheNewestFileFirstAndItsNewestLines) {
    const std::string rate_limited = line("event_msg", R"({"type":"error","message":"429 Too Many Requests"})");
    put_rollout("a", kAnswer + kAnswer, 2h);
    put_rollout("b", kAnswer + kAnswer + kAnswer + rate_limited, 1h);
    EXPECT_EQ(derived_ids(5), (Texts{"llm-rollout-b-0", "llm-rollout-b-1", "llm-rollout-b-2", "llmerr-rollout-b-3",
                                     "llm-rollout-a-1"}));
    EXPECT_EQ(derived_ids(2), (Texts{"llm-rollout-b-2", "llmerr-rollout-b-3"}));
}

TEST_F(RolloutEvents, LeaveOutHeartbeats) {
    const std::string heartbeat = message("user", "You were Awakened for a routine HEARTBEAT.");
    const std::string context = line(
        "response_item",
        R"({"type":"message","role":"user","content":"x","internal_chat_message_metadata_passthrough":{"content_item_kinds":["environment"]}})");
    put_rollout("heartbeat", context + heartbeat + kAnswer);
    put_rollout("quoted", message("user", "what is this?") + heartbeat + kAnswer, 1h);
    put_rollout("late", std::string(128 * 1024, '\n') + heartbeat + kAnswer, 2h);
    EXPECT_EQ(derived_ids(), (Texts{"llm-rollout-quoted-0", "llm-rollout-late-0"}));
}

TEST_F(RolloutEvents, ComeOnlyFromTheEndOfAVeryLongRollout) {
    std::string text = line("session_meta", R"({"id":"s"})") + kAnswer + message("assistant", "torn \xE4");
    text.resize(10 * 1024 * 1024, ' ');
    put_rollout("a", text);
    EXPECT_EQ(derived_ids(), Texts{"llm-s-0"});
    put_rollout("a", text + ' ');
    EXPECT_EQ(derived_ids(), (Texts{"llm-rollout-a-0", "llm-rollout-a-1"}));
}

using ActivityViews = WithRollouts;

TEST_F(ActivityViews, MergeTheLogWithTheRolloutsNewestFirst) {
    std::string log;
    std::string rollout;
    for (int i = 100; i < 600; ++i) {
        const std::string ts = std::to_string(i);
        if (i < 400) log += json_text(ActivityEvent{.id = "log-" + ts, .ts = ts}) + '\n';
        if (i >= 350) rollout += message("assistant", "yes", ts);
    }
    put_file(profile.codex_home() / "tarvel-activity.jsonl", log);
    put_rollout("a", rollout);

    // The rollout's newest 200 answers, then the newest of the log.
    const Texts ids = each(activity_log(), &ActivityEvent::id);
    ASSERT_EQ(ids.size(), 300);
    EXPECT_EQ(ids[0], "llm-rollout-a-249");
    EXPECT_EQ(Texts(ids.begin() + 199, ids.begin() + 201), (Texts{"llm-rollout-a-50", "log-399"}));
    EXPECT_EQ(ids.back(), "log-300");

    const std::string document = export_activity_audit();
    const Json parsed = must(parse_json(document));
    EXPECT_EQ(parsed.at("event_count"), 550);
    EXPECT_EQ(parsed.at("events").size(), 550);
    EXPECT_EQ(document, pretty_json_text(with_sorted_members(parsed)));
}

TEST_F(ActivityViews, RedactAClientErrorBeforeCuttingIt) {
    const std::string token = "held/page+token-0123456789";
    remember_secret("a page's token", token);
    const std::string first_line = std::string(100, 'x') + " https://user:password@host/path-of-some-length";
    // The token straddles the 2000th character.
    const std::string filler(1990 - first_line.size() - 2, 'y');
    record_client_error(first_line + "\r\n" + filler + token + std::string(5000, 'z'), "kind");
    record_client_error("\nsecond line", std::nullopt);

    const auto events = read_activity_tail(2);
    EXPECT_EQ(events.at(0).summary, std::string(100, 'x') + " https://host/path-o");
    EXPECT_EQ(count_characters(*events.at(0).error), 2000);
    EXPECT_TRUE(events.at(0).error->contains("y<redacted>z")) << *events.at(0).error;
    EXPECT_EQ(events.at(1).summary, "客户端错误");
    EXPECT_EQ(events.at(1).payload.at("error_kind"), "error");
}

}  // namespace
}  // namespace tarvel
