/*
 * Holds the function that stops voice, and runs it on request after marking older voice starts as
 * stale.
 */
#include "account/session_state.h"

namespace tarvel {
namespace {

std::atomic<VoiceStop> voice_stop;

}  // namespace

void set_voice_stop(VoiceStop stop) {
    voice_stop = stop;
}

Result<void> interrupt_voice() {
    // Raised first, so that a start still under way can notice even if the stop fails.
    ++VOICE_GENERATION;
    const VoiceStop stop = voice_stop;
    return stop ? stop() : Result<void>();
}

}  // namespace tarvel
