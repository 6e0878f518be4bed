#pragma once

#include <sys/types.h>

#include <array>

#include "platform/linux/descriptor.h"
#include "platform/process.h"

namespace tarvel {

enum class Session { ours, its_own };

/// Starts a child with `streams` as its standard input, output and error (an empty one leads nowhere), and with no
/// other descriptor of ours. The caller must reap it.
Result<pid_t> spawn(const Launch& launch, const std::array<Descriptor, 3>& streams, Session session);

}  // namespace tarvel
