/*
 * Starts real servers on the loopback address and sends them requests with the project's own
 * client, so a test sees what a caller would see. Tests that need a busy handler hold it between
 * two latches: the handler counts `entered` down and then waits on `released`. Waiting on
 * `entered` tells the test that the handler is inside, without a sleep that might be too short.
 * The test must later count `released` down, or the handler would wait for ever.
 */
#include "net/http_server.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>

#include "base/text.h"
#include "unit/support/results.h"

namespace tarvel::net {
namespace {

using namespace std::chrono_literals;

// The status 201 shows that an answer came from here and not from the server itself. The joined
// tags show how many values arrived and in which order.
ServerResponse echo(const ServerRequest& request) {
    if (request.path() == "/throw") throw std::runtime_error("as asked");
    return {201, {{"X-Seen", join(request.header_values("x-tag"), "+")}}, request.body};
}

std::string address(const HttpServer& server, std::string_view path = "/") {
    return fmt::format("http://127.0.0.1:{}{}", server.port(), path);
}

TEST(HttpServer, HandsOverWholeRequestsAndSurvivesItsHandler) {
    const HttpServer server = must(HttpServer::start({.body_limit = 4}, echo));
    // `path()` has to leave out "?now", or the handler would not throw. The later requests to the
    // same server show that it outlived the exception.
    EXPECT_EQ(must(send({.url = address(server, "/throw?now")})).status(), 500);
    // Five bytes exceed the limit of four; the four bytes sent below are exactly at it and pass,
    // so the limit is inclusive.
    EXPECT_EQ(must(send({.method = "POST", .url = address(server), .body = "12345"})).status(), 413);

    // The names differ in case but count as one header. The expectation lets a client hold its
    // body back until an interim answer, and the test must still end up with the final 201.
    const std::vector<Header> headers = {{"X-Tag", "a"}, {"x-tag", "b"}, {"Expect", "100-continue"}};
    Response response = must(send({.method = "POST", .url = address(server), .headers = headers, .body = "1234"}));
    EXPECT_EQ(response.status(), 201);
    EXPECT_EQ(response.header("X-Seen"), "a+b");
    EXPECT_EQ(must(response.read_text()), "1234");
}

TEST(HttpServer, AnswersAtOnceWhatNeedsNoHandlerWhileTheHandlerIsBusy) {
    // An answer from here ends the request; `nullopt` passes it on to the handler.
    const auto at_once = [](const ServerRequest& request) -> std::optional<ServerResponse> {
        if (request.path() == "/throw") throw std::runtime_error("as asked");
        if (request.path() == "/health") return ServerResponse{204};
        return std::nullopt;
    };
    // Declared before the server, so they are destroyed after it; the handler refers to both.
    std::latch entered(1);
    std::latch released(1);
    const HttpServer server = must(HttpServer::start({.at_once = at_once}, [&](const ServerRequest& request) {
        entered.count_down();
        released.wait();
        return ServerResponse{201, {}, request.body};
    }));
    auto slow = std::async(std::launch::async, [&] {
        return must(must(send({.method = "POST", .url = address(server), .body = "kept"})).read_text());
    });
    // Without this wait the requests below might be answered before the handler is busy, and would
    // prove nothing.
    entered.wait();

    EXPECT_EQ(must(send({.url = address(server, "/health")})).status(), 204);
    EXPECT_EQ(must(send({.url = address(server, "/throw")})).status(), 500);
    // Has to come before `slow.get()`, which waits for the handler to return.
    released.count_down();
    EXPECT_EQ(slow.get(), "kept");
}

TEST(HttpServer, KeepsRequestsOfOneLaneFromWaitingBehindThoseOfAnother) {
    std::latch entered(1);
    std::latch released(1);
    // With two lanes the numbers are 0 and 1: DELETE goes to lane 1, the rest to lane 0.
    const ServerOptions options{.lanes = 2, .lane_of = [](const ServerRequest& request) -> std::size_t {
                                    return request.method == "DELETE" ? 1 : 0;
                                }};
    const HttpServer server = must(HttpServer::start(options, [&](const ServerRequest& request) {
        if (request.method == "POST") {
            entered.count_down();
            released.wait();
        }
        return ServerResponse{204};
    }));
    auto slow = std::async(std::launch::async, [&] { return send({.method = "POST", .url = address(server)}); });
    entered.wait();

    // The limit turns a DELETE stuck behind the POST into a failed test instead of one that hangs.
    EXPECT_EQ(must(send({.method = "DELETE", .url = address(server), .timeouts = {.overall = 5s}})).status(), 204);
    released.count_down();
    EXPECT_EQ(must(slow.get()).status(), 204);
}

TEST(HttpServer, RefusesAtOnceBeforeItWaitsForTheBody) {
    const auto refuse = [](const ServerRequest& request) -> std::optional<ServerResponse> {
        if (request.header_values("x-tag").empty()) return std::nullopt;
        return ServerResponse{403, {}, fmt::format("body of {} bytes", request.body.size())};
    };
    const HttpServer server = must(HttpServer::start({.client_time = 50ms, .at_once = refuse}, echo));
    // The body never comes whole, and a server that waited for it would drop the client.
    const std::vector<Header> headers = {{"Content-Length", "9"}, {"x-tag", "a"}};
    // Nine bytes are announced and one is sent. The answer counts 0 bytes, so the refusal was made
    // before the body was handed over.
    Response refused = must(send({.method = "POST", .url = address(server), .headers = headers, .body = "x"}));
    EXPECT_EQ(refused.status(), 403);
    EXPECT_EQ(must(refused.read_text()), "body of 0 bytes");
    // Without the tag the same function lets the request through, and `echo` answers it.
    EXPECT_EQ(must(send({.method = "POST", .url = address(server), .body = "whole"})).status(), 201);
}

TEST(HttpServer, DropsAClientThatNeverFinishes) {
    const HttpServer server = must(HttpServer::start({.client_time = 50ms}, echo));
    // The other eight bytes never come, so the client gets no response at all, not even one with
    // an error status.
    EXPECT_FALSE(send({.method = "POST", .url = address(server), .headers = {{"Content-Length", "9"}}, .body = "x"}));
}

TEST(HttpServer, OwnsItsPortAloneAndFreesItWhileAHandlerStillRuns) {
    std::latch entered(1);
    std::latch released(1);
    HttpServer server = must(HttpServer::start({}, [&](const ServerRequest&) {
        entered.count_down();
        released.wait();
        return ServerResponse();
    }));
    auto answered = std::async(std::launch::async, [&] { return send({.url = address(server)}).has_value(); });
    entered.wait();

    EXPECT_FALSE(HttpServer::start({.port = server.port()}, echo));
    // Must return although the handler is still waiting: it is released only at the end of the
    // test, so a close that waited for it would hang here.
    server.close();
    EXPECT_TRUE(HttpServer::start({.port = server.port()}, echo));
    // The client's call fails before the handler has finished, so closing also ends requests under
    // way.
    EXPECT_FALSE(answered.get());
    released.count_down();
}

}  // namespace
}  // namespace tarvel::net
