#pragma once

namespace tarvel {

/// The whole life of the desktop process.
[[noreturn]] void run();

}  // namespace tarvel
