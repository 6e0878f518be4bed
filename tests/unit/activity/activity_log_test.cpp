#include "activity/activity_log.h"

#include <thread>

#include <gtest/gtest.h>

#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

class ActivityLog : public testing::Test {
protected:
    TestProfile profile;
    Path log = profile.codex_home() / "tarvel-activity.jsonl";
};

std::string line_with_id(int id) {
    return fmt::format(R"({{"id":"{}","ts":"t","type":"x","summary":"{:.<200}","status":"ok","payload":null}})", id,
                       "");
}

TEST_F(ActivityLog, WritesOneRedactedLine) {
    record_activity("config.sync", "同步", "failed", {{"url", "http://u:p@h/a?k=s"}, {"input", "hi"}}, "no\nBearer s");

    const ActivityEvent event = read_activity_tail(1).at(0);
    EXPECT_EQ(event.id.size(), 32);
    EXPECT_EQ(file_content(log),
              fmt::format(R"({{"id":"{}","ts":"{}",)", event.id, event.ts) +
                  R"("type":"config.sync","summary":"同步","status":"failed","payload":{)"
                  R"("diagnostic_origin":"tarvel_config","failure_stage":"config_readback",)"
                  R"("gateway_request_id_reason":"not_an_llm_transport_event",)"
                  R"("gateway_request_id_state":"unavailable","input":"<omitted>","url":"http://h/a"},)"
                  R"("error":"no Bearer <redacted>"})"
                  "\n");
}

TEST_F(ActivityLog, AddsDiagnosticKeysOnlyWhereTheyAreMissing) {
    record_activity("catalog_x", "", "failed", Json::object());
    record_activity("catalog", "", "failed", {{"failure_stage", nullptr}});
    record_activity("config.sync", "", "ok", Json::array());

    const auto events = read_activity_tail(3);
    EXPECT_EQ(events.at(0).payload.at("failure_stage"), "plugin_readback");
    EXPECT_EQ(events.at(1).payload.at("diagnostic_origin"), "local_client");
    EXPECT_EQ(events.at(1).payload.at("failure_stage"), nullptr);
    EXPECT_EQ(events.at(2).payload, Json::array());
}

TEST_F(ActivityLog, ReadsTheLastLinesAndSkipsOnlyTheBrokenOnes) {
    std::string text;
    for (int id = 0; id < 1000; ++id) text += line_with_id(id) + "\r\n";
    put_file(log, text + "\n{\"id\":\"\xE4\xB8\n{\"id\":1}\n" + line_with_id(1000));

    const auto events = read_activity_tail(400);
    ASSERT_EQ(events.size(), 397);
    EXPECT_EQ(events.front().id, "604");
    EXPECT_EQ(events.back().id, "1000");
    EXPECT_EQ(read_activity_tail(SIZE_MAX).size(), 1001);
    EXPECT_TRUE(read_activity_tail(0).empty());
}

TEST_F(ActivityLog, KeepsEveryLineOfConcurrentWriters) {
    std::vector<std::jthread> writers;
    for (int writer = 0; writer < 4; ++writer) {
        writers.emplace_back([] {
            for (int i = 0; i < 50; ++i) record_activity("x", "", "ok", Json::object());
        });
    }
    writers.clear();
    EXPECT_EQ(read_activity_tail(1000).size(), 200);
}

}  // namespace
}  // namespace tarvel
