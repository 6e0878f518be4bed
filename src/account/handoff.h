#pragma once

#include <string_view>

// The hand-off marker says that the user has taken Codex back, and that we must stop configuring it.
// The clean-up writes it; signing in and asking for a sync remove it.

namespace tarvel {

/// Whether anything stands at the marker's path.
bool handoff_active();

/// Whether the marker is in force: a policy that forbids personal ChatGPT overrules it. May ask the admin server.
bool handoff_visible(std::string_view admin_base);

/// `remove_handoff_marker` with no lock, so that it never waits on the credential store.
void clear_handoff();

/// Reports no failure, and raises `SYNC_INTENT_GENERATION` in any case, after the marker has gone. A caller that
/// changes more of the intent holds `WORKSPACE_SELECTION_LOCK`, so that a sync sees all of it or none.
void remove_handoff_marker();

}  // namespace tarvel
