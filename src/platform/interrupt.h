#pragma once

namespace tarvel {

/// Has an interrupt or a request to terminate call `handler`, on a thread of its own, instead of ending the process.
/// Call it once, before any other thread is started.
void on_interrupt(void (*handler)());

}  // namespace tarvel
