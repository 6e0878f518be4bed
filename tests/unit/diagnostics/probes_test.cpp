#include <fmt/core.h>
#include <gtest/gtest.h>

#include "diagnostics/event_stream.h"
#include "diagnostics/probe_result.h"

namespace tarvel {
namespace {

const Secrets kSecrets{{"sk-known"}};

/// As "ok|provider|error|id", with "-" for what is missing.
std::string outline(const std::optional<ProbeResult>& result) {
    if (!result) return "undecided";
    return fmt::format("{}|{}|{}|{}", result->ok, result->provider.value_or("-"), result->upstream_error.value_or("-"),
                       result->response_id.value_or("-"));
}

TEST(Probes, JudgeAWholeAnswer) {
    struct Case {
        std::uint16_t status;
        std::string body, expected;
    };
    const std::string padding(296, 'x');
    const Case cases[] = {
        {200, R"({"id":"r","provider":"outer","metadata":{"provider":"inner"},"error":null})", "true|inner|-|r"},
        {200, "<html>", "true|-|-|-"},
        {201, "{}", "false|-|-|-"},
        {200, R"({"error":{"message":"sk-known is wrong"}})", "false|-|<redacted> is wrong|-"},
        {429, R"({"error":"slow down"})", "false|-|slow down|-"},
        {500, "", "false|-||-"},
        {502, padding + "sk-known", "false|-|" + padding + "<red…(截断)|-"},
    };
    for (const auto& [status, body, expected] : cases) {
        EXPECT_EQ(outline(parse_probe_answer(status, body, kSecrets)), expected);
    }
}

TEST(Probes, JudgeAnEvent) {
    struct Case {
        std::string name, data, expected;
    };
    const Case cases[] = {
        {"", "[DONE]", "undecided"},
        {"response.created", "not json", "undecided"},
        {"response.created", R"({"type":"ping"})", "undecided"},
        {"response.created", R"({"response":{"id":"r","provider":"p"}})", "true|p|-|r"},
        {"", R"({"object":"response","id":"r"})", "true|-|-|r"},
        {"", R"({"type":"error","message":"no"})", "false|-|no|-"},
        {"response.failed", R"({"response":{"id":"r","error":{"message":"no"}}})", "false|-|no|r"},
        {"response.done", R"({"response":{"status":"incomplete"}})",
         R"(false|-|{"response":{"status":"incomplete"}}|-)"},
    };
    for (const auto& [name, data, expected] : cases)
        EXPECT_EQ(outline(parse_sse_event(name, data, kSecrets)), expected);
}

TEST(EventStream, GivesTheSameEventsHoweverTheBodyIsCut) {
    const std::string_view body =
        ": hello\r\nevent: first \r\ndata: 一\r\ndata:b\r\nid: 1\r\n\r\ndata: c\n\ndata: last";
    for (std::size_t piece = 1; piece <= body.size(); ++piece) {
        EventStream stream;
        std::string seen;
        for (std::size_t at = 0; at < body.size(); at += piece) {
            for (const auto& [name, data] : stream.feed(body.substr(at, piece))) seen += name + '=' + data + ';';
        }
        EXPECT_EQ(seen + stream.finish().data, "first=一\nb;=c;last") << piece;
    }
}

}  // namespace
}  // namespace tarvel
