#include "remote/relay.h"

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <tuple>

#include "account/device.h"
#include "account/tokens.h"
#include "base/diagnostic.h"
#include "base/settings.h"
#include "base/worker.h"
#include "net/websocket.h"
#include "platform/environment.h"
#include "remote/codex_window.h"
#include "remote/debugging_port.h"
#include "remote/relay_protocol.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr Duration kNetworkTime = 30s;
constexpr Duration kRetryDelay = 10s;

std::mutex relay_mutex;
/// Of the thread that is wanted. Each has its own, so that a new start cannot revive a stopped one.
std::optional<std::stop_source> running_relay;

void carry_out_commands(net::WebSocket& socket, const std::stop_token& stop) {
    while (const auto message = socket.receive()) {
        const auto command = message->is_text ? parse_relay_command(message->data) : std::nullopt;
        if (!command) continue;
        const Result<void> outcome = send_text_to_codex(command->text, stop);
        std::ignore = socket.send(relay_result_message(*command, outcome));
    }
}

void wait_before_retry(const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, kRetryDelay, [] { return false; });
}

void run_relay_client(const RelayLogin& login, const std::stop_token& stop) {
    for (; !stop.stop_requested(); wait_before_retry(stop)) {
        auto socket = net::WebSocket::connect(login.url(), kNetworkTime, stop);
        if (socket) {
            diagnostic("relay connected");
            carry_out_commands(*socket, stop);
            socket->close();
        } else if (!stop.stop_requested()) {
            diagnostic("relay connect failed: {}", login.redacted(socket.error()));
        }
    }
}

void spawn_relay_thread(RelayLogin login) {
    const std::scoped_lock lock(relay_mutex);
    if (running_relay) return;
    const std::stop_source source;
    start_worker("relay", [login = std::move(login), stop = source.get_token()] { run_relay_client(login, stop); });
    running_relay = source;
}

}  // namespace

Result<bool> relay_start() {
    std::string token = TRY(require_access_token(kSignedOutText));
    ensure_codex_cdp();
    spawn_relay_thread({.base_url = env_var("TARVEL_RELAY_BASE").value_or(std::string(settings::kRelayUrl)),
                        .access_token = std::move(token),
                        .device_id = get_or_create_device_id(),
                        .device_name = host_name()});
    return true;
}

bool relay_stop() {
    const std::scoped_lock lock(relay_mutex);
    if (running_relay) running_relay->request_stop();
    running_relay.reset();
    return false;
}

bool relay_status() {
    const std::scoped_lock lock(relay_mutex);
    return running_relay.has_value();
}

}  // namespace tarvel
