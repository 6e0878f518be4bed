#pragma once

#include <cstddef>
#include <functional>

#include "base/result.h"

namespace tarvel {

/// Runs `work`, which must not throw, on a new thread with a stack of `bytes`, and waits for it.
/// Fails only when the thread cannot be made.
Result<void> run_with_stack(std::size_t bytes, std::function<void()> work);

}  // namespace tarvel
