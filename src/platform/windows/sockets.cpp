#include "platform/sockets.h"

// clang-format off: the TCP settings are declared only after Winsock.
#include <winsock2.h>
#include <mstcpip.h>
// clang-format on

#include <bit>

#include "platform/windows/win32.h"

namespace tarvel {
namespace {

u_long millis(std::chrono::seconds time) {
    return static_cast<u_long>(std::chrono::milliseconds(time).count());
}

}  // namespace

void hide_from_children(NativeSocket socket) {
    SetHandleInformation(std::bit_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
}

// These settings leave the count of probes at ten, which is the system's own.
void probe_when_silent(NativeSocket socket, std::chrono::seconds idle, std::chrono::seconds interval) {
    tcp_keepalive settings{.onoff = 1, .keepalivetime = millis(idle), .keepaliveinterval = millis(interval)};
    DWORD written = 0;
    WSAIoctl(static_cast<SOCKET>(socket), SIO_KEEPALIVE_VALS, &settings, sizeof settings, nullptr, 0, &written, nullptr,
             nullptr);
}

// Windows allows it as it is. Its SO_REUSEADDR means something else: taking a port from a live listener.
void allow_prompt_rebind(NativeSocket) {}

}  // namespace tarvel
