#include "net/http_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/encoding.h"
#include "base/text.h"
#include "unit/support/results.h"
#include "unit/support/scripted_server.h"
#include "unit/support/test_profile.h"

namespace tarvel::net {
namespace {

using namespace std::literals;

std::string redirect(int status, std::string_view location) {
    return http_answer(status, "moved", fmt::format("Location: {}\r\n", location));
}

Result<std::string> body_of(Request request) {
    return download(std::move(request), kBodyLimit);
}

Request post_with_token(std::string url) {
    return {.method = "POST", .url = std::move(url), .headers = {bearer("secret"), json_content_type()}, .body = "{}"};
}

#define EXPECT_HOLDS(text, part) EXPECT_PRED_FORMAT2(testing::IsSubstring, part, text)
#define EXPECT_LACKS(text, part) EXPECT_PRED_FORMAT2(testing::IsNotSubstring, part, text)

TEST(HttpClient, HandsOverAnErrorStatusWithItsBody) {
    const ScriptedServer server("HTTP/1.1 103 Early\r\n\r\n" + http_answer(409, "a\xFFz", "X-Reason: taken\r\n"));
    Response response = must(send({.method = "PUT", .url = server.url() + "/x", .body = "a\0b"s}));

    EXPECT_EQ(response.status_description(), server.url() + "/x: status code 409");
    EXPECT_EQ(response.header("x-reason"), "taken");
    EXPECT_EQ(must(response.read_text()), "a\uFFFDz");
    const std::string request = server.requests().at(0);
    EXPECT_TRUE(request.starts_with("PUT /x ") && request.ends_with("\r\n\r\na\0b"sv)) << request;
    EXPECT_LACKS(request, "Content-Type");
}

TEST(HttpClient, RefusesWhatCouldChangeTheRequest) {
    const ScriptedServer server(http_answer(200));
    EXPECT_EQ(error_of(send({.url = server.url(), .headers = {bearer("secret\r\nX-Admin: 1")}})),
              "invalid value of header Authorization");
    EXPECT_FALSE(send({.url = server.address()}));
    EXPECT_TRUE(server.requests().empty());

    const ScriptedServer to_a_file(redirect(302, "file:///etc/hostname"));
    EXPECT_FALSE(send({.url = to_a_file.url()}));
}

TEST(HttpClient, FollowsFiveRedirectsButNotSix) {
    const ScriptedServer server([](const std::string& request) {
        const int left = request.at("GET /"sv.size()) - '0';
        return left == 0 ? http_answer(404) : redirect(302, std::to_string(left - 1));
    });
    EXPECT_EQ(error_of(body_of({.url = server.url() + "/5"})),
              fmt::format("{0}/0: status code 404 (redirected from {0}/5)", server.url()));
    EXPECT_EQ(error_of(body_of({.url = server.url() + "/6"})), "more than 5 redirects");
}

TEST(HttpClient, KeepsTokenAndBodyWithinTheOrigin) {
    const ScriptedServer stranger(http_answer(200));
    const ScriptedServer origin([&](const std::string& request) {
        if (request.starts_with("POST /within")) return redirect(307, "/end");
        if (request.starts_with("POST /see-other")) return redirect(303, stranger.url());
        return request.starts_with("POST /away") ? redirect(307, stranger.url()) : http_answer(200, request);
    });

    const std::string within = must(body_of(post_with_token(origin.url() + "/within")));
    EXPECT_TRUE(within.starts_with("POST /end") && within.contains("Bearer secret") && within.ends_with("{}"))
        << within;

    EXPECT_FALSE(body_of(post_with_token(origin.url() + "/away")));
    must(body_of(post_with_token(origin.url() + "/see-other")));
    ASSERT_EQ(stranger.requests().size(), 1);
    const std::string left = stranger.requests().front();
    EXPECT_TRUE(left.starts_with("GET / ") && !left.contains("secret") && !left.contains("{}")) << left;
}

TEST(HttpClient, ReadsABodyUpToItsLimitPieceByPiece) {
    const ScriptedServer fitting(http_answer(200, std::string(kBodyLimit, 'x')));
    std::size_t received = 0;
    const auto take = [&](std::string_view piece, std::optional<std::uint64_t> total) {
        received += piece.size();
        EXPECT_EQ(total, kBodyLimit);
        return Result<void>();
    };
    must(download_in_pieces({.url = fitting.url()}, kBodyLimit, take));
    EXPECT_EQ(received, kBodyLimit);

    const ScriptedServer endless("HTTP/1.1 200 OK\r\n\r\n" + std::string(kBodyLimit + 1, 'x'));
    EXPECT_EQ(error_of(must(send({.url = endless.url()})).read_text()), "response body is longer than 10485760 bytes");

    // Refused on its word, before a byte of it.
    const ScriptedServer boasting("HTTP/1.1 200 OK\r\nContent-Length: 3221225472\r\n\r\nxxxx");
    received = 0;
    EXPECT_EQ(error_of(download_in_pieces({.url = boasting.url(), .timeouts = {.stall = 1s}}, kBodyLimit, take)),
              "response body is longer than 10485760 bytes");
    EXPECT_EQ(received, 0);
}

TEST(HttpClient, StreamsABodyThatHasNotEnded) {
    const ScriptedServer server("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfirst\r\n");
    EXPECT_EQ(must(must(send({.url = server.url()})).read_some()), "first");
}

TEST(HttpClient, GivesUpOnAServerThatStalls) {
    for (const std::string sent : {"", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf"}) {
        const ScriptedServer server(sent);
        for (const Timeouts& timeouts : {Timeouts{.stall = 100ms}, Timeouts{.overall = 100ms}}) {
            const std::string error = error_of(body_of({.url = server.url(), .timeouts = timeouts}));
            EXPECT_TRUE(error.contains("timed out") || ascii_lower(error).contains("timeout")) << error;
        }
    }
}

TEST(HttpClient, GivesUpOnABodyThatFallsBehindItsPaceThoughTheStallLimitIsFarOff) {
    const Timeouts timeouts{.stall = 60s, .slowest = Pace{.grace = 100ms, .bytes_per_second = 1000}};
    const ScriptedServer complete(http_answer(200, "whole"));
    EXPECT_EQ(must(body_of({.url = complete.url(), .timeouts = timeouts})), "whole");

    const ScriptedServer halted("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf");
    EXPECT_EQ(error_of(body_of({.url = halted.url(), .timeouts = timeouts})),
              "timed out: the body came at less than 1000 bytes a second");
}

TEST(HttpClient, EndsWhenCancelled) {
    for (const std::string sent : {"", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf"}) {
        const ScriptedServer server(sent);
        std::stop_source cancel;
        const std::jthread canceller([&] {
            std::this_thread::sleep_for(100ms);
            cancel.request_stop();
        });
        EXPECT_EQ(error_of(body_of({.url = server.url(), .timeouts = {.stall = 60s}, .stop = cancel.get_token()})),
                  "cancelled");
    }
}

TEST(HttpClient, TakesTheFirstUsableProxyVariableUnlessNoProxyNamesTheHost) {
    TestProfile profile;
    const std::string admin = "http://admin.invalid/";
    const auto answering_proxy = [&] { return must(body_of({.url = admin, .proxy = default_proxy(admin)})); };
    const ScriptedServer http(http_answer(200, "http"));
    const ScriptedServer https(http_answer(200, "https"));
    const ScriptedServer all(http_answer(200, "all"));

    EXPECT_FALSE(default_proxy(admin));
    profile.set_env("NO_PROXY", "gateway.invalid");
    profile.set_env("http_proxy", http.url());
    EXPECT_EQ(answering_proxy(), "http");
    profile.set_env("HTTPS_PROXY", https.address());
    for (const auto* unusable : {"", "not a proxy", "ftp://127.0.0.1:1"}) {
        profile.set_env("ALL_PROXY", unusable);
        EXPECT_EQ(answering_proxy(), "https");
    }
    profile.set_env("all_proxy", all.url());
    EXPECT_EQ(answering_proxy(), "all");
    EXPECT_HOLDS(all.requests().at(0), "GET http://admin.invalid/ ");

    for (const auto* list : {"gateway.invalid .invalid", "*"}) {
        profile.set_env("NO_PROXY", list);
        EXPECT_FALSE(default_proxy(admin)) << list;
    }
}

TEST(HttpClient, TunnelsHttpsAndNeverQuotesTheProxyPassword) {
    std::optional<ScriptedServer> proxy(http_answer(407));
    const Request request{.url = "https://admin.invalid/",
                          .headers = {bearer("secret")},
                          .proxy = parse_proxy("ada:hunter%2541@" + proxy->address()),
                          .trust = Trust::built_in};

    const std::string denied = error_of(send(request));
    EXPECT_HOLDS(denied, "407");
    const std::string tunnel = proxy->requests().at(0);
    EXPECT_HOLDS(tunnel, "CONNECT admin.invalid:443 ");
    EXPECT_HOLDS(tunnel, "Proxy-Authorization: Basic " + to_base64("ada:hunter%41"));
    EXPECT_LACKS(tunnel, "secret");

    proxy.reset();
    const std::string down = error_of(send(request));
    EXPECT_HOLDS(down, "connection refused");
    EXPECT_LACKS(denied + down, "hunter");
}

TEST(HttpClient, RefusesAnUntrustedCertificate) {
    const ScriptedServer server(http_answer(200), ScriptedServer::Security::tls);
    for (const Trust trust : {Trust::system, Trust::built_in}) {
        EXPECT_HOLDS(error_of(send({.url = server.url(), .trust = trust})), "self-signed certificate");
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, OnlySystemTrustHonoursAnAddedRoot) {
    TestProfile profile;
    const ScriptedServer server(http_answer(200, "hello"), ScriptedServer::Security::tls);
    put_file(profile.home() / "roots.pem", server.certificate());
    profile.set_env("SSL_CERT_FILE", path_text(profile.home() / "roots.pem"));
    if (must(root_certificates(Trust::system)) != server.certificate()) GTEST_SKIP() << "no root can be added here";

    EXPECT_EQ(must(body_of({.url = server.url()})), "hello");
    EXPECT_HOLDS(error_of(send({.url = server.url(), .trust = Trust::built_in})), "self-signed certificate");
    EXPECT_HOLDS(error_of(send({.url = replace_all(server.url(), "127.0.0.1", "localhost")})), "does not match");
}

}  // namespace
}  // namespace tarvel::net
