#pragma once

#include <array>

#include "platform/process.h"
#include "platform/windows/win32.h"

namespace tarvel {

/// The child's input, output and errors. Where there is no handle, the stream leads nowhere.
using ChildStreams = std::array<OwnedHandle, 3>;

/// Starts the program without a console window, and answers its process. It inherits `streams` and no other handle.
Result<OwnedHandle> spawn(const Launch& launch, ChildStreams streams);

}  // namespace tarvel
