#pragma once

#include <cstdint>

namespace tarvel {

/// A socket as the system knows it: a descriptor or a handle.
using NativeSocket = std::uintptr_t;

/// Keeps `socket` from every process that is started later, whoever starts it.
void hide_from_children(NativeSocket socket);

/// Lets `socket` bind a port whose last listener has just closed, but never one that is still being listened on.
void allow_prompt_rebind(NativeSocket socket);

}  // namespace tarvel
