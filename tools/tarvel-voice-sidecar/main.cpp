// Lets voice calls on this machine use the company's gateway without ever seeing its token.
// The desktop program starts it, and ends it by closing its standard input.

#include <cstdlib>
#include <iostream>
#include <limits>

#include "base/json_read.h"
#include "base/text.h"
#include "platform/environment.h"
#include "routes.h"

namespace tarvel::voice_sidecar {
namespace {

/// The largest offer, after JSON has escaped it.
constexpr std::size_t kBodyLimit = std::size_t{8} << 20;

/// Where the desktop program tells us the origin of its page.
constexpr std::string_view kPageOriginVariable = "TARVEL_PAGE_ORIGIN";

/// How long our end waits for the gateway's last answers: within the twelve seconds that the desktop program gives us.
constexpr Duration kLastAnswersTime = std::chrono::seconds(10);

Result<void> serve() {
    const auto arguments = program_arguments();
    const bool names_port = arguments.size() == 2 && arguments[0] == "--port";
    const auto port = names_port ? parse_integer<std::uint16_t>(arguments[1]) : std::nullopt;
    if (!port) return fail("usage: tarvel-voice-sidecar --port PORT");

    std::string line;
    std::getline(std::cin, line);
    const HandOff hand_off = TRY(parse_json_as<HandOff>(line));

    const Audience audience{.port = *port, .page_origin = env_var(kPageOriginVariable)};
    const net::ServerOptions options{
        .port = *port,
        .body_limit = kBodyLimit,
        .handler_threads = 8,
        .lanes = kLanes,
        .lane_of = lane_of,
        .at_once = [&](const net::ServerRequest& request) { return answer_at_once(hand_off, audience, request); },
    };
    Forwards forwards;
    const auto handler = [&](const net::ServerRequest& request) {
        const Forwards::Under under(forwards);
        return forward_call(hand_off, forwards, request);
    };
    // It serves until the supervisor closes our standard input.
    auto server = TRY(net::HttpServer::start(options, handler));
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    // Nobody is left to take a call: those that the gateway still sets up are released before we go.
    server.close();
    forwards.end(kLastAnswersTime);
    std::_Exit(0);
}

}  // namespace
}  // namespace tarvel::voice_sidecar

int main() {
    tarvel::prepare_standard_streams();
    std::cerr << "tarvel-voice-sidecar: " << tarvel::voice_sidecar::serve().error() << '\n';
    return 1;
}
