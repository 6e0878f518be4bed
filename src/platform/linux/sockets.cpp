/*
 * Sets options on sockets that are already open. Results are ignored, so a socket that refuses an
 * option keeps working without it.
 */
#include "platform/sockets.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace tarvel {
namespace {

constexpr int kUnansweredProbes = 10;

void set_option(NativeSocket socket, int level, int name, int value) {
    setsockopt(static_cast<int>(socket), level, name, &value, sizeof value);
}

}  // namespace

void hide_from_children(NativeSocket socket) {
    fcntl(static_cast<int>(socket), F_SETFD, FD_CLOEXEC);
}

// With 60 seconds idle and an interval of 5, a silent peer is given up after about 60 + 10 * 5 =
// 110 seconds.
void probe_when_silent(NativeSocket socket, std::chrono::seconds idle, std::chrono::seconds interval) {
    set_option(socket, SOL_SOCKET, SO_KEEPALIVE, 1);
    set_option(socket, IPPROTO_TCP, TCP_KEEPIDLE, static_cast<int>(idle.count()));
    set_option(socket, IPPROTO_TCP, TCP_KEEPINTVL, static_cast<int>(interval.count()));
    set_option(socket, IPPROTO_TCP, TCP_KEEPCNT, kUnansweredProbes);
}

void allow_prompt_rebind(NativeSocket socket) {
    // Lets a restarted server bind its port while old connections linger in TIME_WAIT.
    set_option(socket, SOL_SOCKET, SO_REUSEADDR, 1);
}

}  // namespace tarvel
