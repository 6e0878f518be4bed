#pragma once

#include "base/result.h"

// The cloud relay: the company's server pushes prompts over a WebSocket, and we type them into Codex.
// Each function answers whether the relay is wanted afterwards, which says nothing of its being connected.

namespace tarvel {

/// Connects as the signed-in member, and again ten seconds after every failure, until it is stopped. First restarts
/// Codex if its debugging port is closed, but starts without it too. A relay that runs already keeps its token.
Result<bool> relay_start();

/// Nothing more reaches Codex from the relay, and the connection closes within about a second.
bool relay_stop();

bool relay_status();

}  // namespace tarvel
