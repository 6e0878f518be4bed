/*
 * Tests the WebSocket client against a scripted server that answers with raw bytes, either fixed
 * ones or those a function makes from the request. `greet` is the one script that completes a
 * handshake; the others redirect, refuse or keep the client waiting. Failures are compared by
 * their text, so a change of wording in the client shows up here.
 */
#include "net/websocket.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <thread>

#include "base/encoding.h"
#include "unit/support/results.h"
#include "unit/support/scripted_server.h"

namespace tarvel::net {
namespace {

using namespace std::chrono_literals;

/// Accepts the handshake, says "hi", and then stays silent.
std::string greet(const std::string& request) {
    constexpr std::string_view kKeyHeader = "Sec-WebSocket-Key: ";
    const std::string proof =
        request.substr(request.find(kKeyHeader) + kKeyHeader.size(), 24) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    // The accept header must be derived from this client's own key, so it cannot be a fixed text.
    // SHA-1 gives 20 raw bytes, which go into base64 as they are, not as hex digits.
    std::string digest(SHA_DIGEST_LENGTH, '\0');
    SHA1(reinterpret_cast<const unsigned char*>(proof.data()), proof.size(),
         reinterpret_cast<unsigned char*>(digest.data()));
    // After the blank line comes a whole text frame: 0x81 marks a final text frame and 0x02 its
    // length, the two bytes of "hi". It may arrive together with the headers, so the client must
    // not lose what follows them.
    return fmt::format(
        "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: {}\r\n\r\n\x81\x02hi",
        to_base64(digest));
}

TEST(WebSocket, AWaitEndsWithItsLimitOrWithAStopFromAnotherThread) {
    const ScriptedServer server(greet);
    const std::stop_source stop;
    WebSocket socket = must(WebSocket::connect("ws://" + server.address(), 30s, stop.get_token()));
    EXPECT_EQ(must(socket.receive()).data, "hi");
    // The limit ends only this wait, not the connection, as the send after it shows.
    EXPECT_EQ(error_of(socket.receive(20ms)), "timed out");
    EXPECT_TRUE(socket.send("still there"));

    // The stop may come before or during the wait below, and must end it either way. That wait has
    // no limit and the server stays silent, so nothing else would.
    const std::jthread stopper([&] { stop.request_stop(); });
    EXPECT_FALSE(socket.receive());
    EXPECT_FALSE(socket.send("too late"));
    socket.close();
}

TEST(WebSocket, FollowsThreeRedirectsButNotFour) {
    const ScriptedServer server([](const std::string& request) {
        // The digit in the path counts the redirects still to come: "/3" leads to "/2", "/1" and
        // "/0", which greets. "/4" would need a fourth.
        const int left = request.at(std::string_view("GET /").size()) - '0';
        return left == 0 ? greet(request) : http_answer(307, "", fmt::format("Location: /{}\r\n", left - 1));
    });
    EXPECT_EQ(error_of(WebSocket::connect("ws://" + server.address() + "/3", 30s)), "(no error)");
    EXPECT_EQ(error_of(WebSocket::connect("ws://" + server.address() + "/4", 30s)), "too many redirects");
}

TEST(WebSocket, SaysWhyItCouldNotConnect) {
    const ScriptedServer refusing(http_answer(401));
    const ScriptedServer silent("");
    // Uses the script that succeeds elsewhere, so that only the certificate can be the reason for
    // failing.
    const ScriptedServer untrusted(greet, ScriptedServer::Security::tls);
    EXPECT_EQ(error_of(WebSocket::connect("ws://" + refusing.address(), 30s)), "status code 401");
    EXPECT_EQ(error_of(WebSocket::connect("ws://" + silent.address(), 50ms)), "timed out");
    EXPECT_TRUE(
        error_of(WebSocket::connect("wss://" + untrusted.address(), 30s)).contains("certificate verify failed"));
    EXPECT_EQ(error_of(WebSocket::connect("/ws", 30s)), "not a ws:// or wss:// address");
}

}  // namespace
}  // namespace tarvel::net
