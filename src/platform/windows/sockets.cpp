#include "platform/sockets.h"

#include <bit>

#include "platform/windows/win32.h"

namespace tarvel {

void hide_from_children(NativeSocket socket) {
    SetHandleInformation(std::bit_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
}

// Windows allows it as it is. Its SO_REUSEADDR means something else: taking a port from a live listener.
void allow_prompt_rebind(NativeSocket) {}

}  // namespace tarvel
