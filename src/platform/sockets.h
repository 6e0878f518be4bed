#pragma once

#include <chrono>
#include <cstdint>

namespace tarvel {

/// A socket as the system knows it: a descriptor or a handle.
using NativeSocket = std::uintptr_t;

/// Keeps `socket` from every process that is started later, whoever starts it.
void hide_from_children(NativeSocket socket);

/// Has the system probe the peer of `socket` once the connection has been silent for `idle`, and again every
/// `interval`. A reset in answer, or ten probes unanswered (the count that Windows fixes), ends the connection, so a
/// peer that vanished unseen is noticed. The probes carry no data: the peer's program never sees them.
void probe_when_silent(NativeSocket socket, std::chrono::seconds idle, std::chrono::seconds interval);

/// Lets `socket` bind a port whose last listener has just closed, but never one that is still being listened on.
void allow_prompt_rebind(NativeSocket socket);

}  // namespace tarvel
