#pragma once

// What a write of ours that was killed before its rename leaves beside Codex's files.

namespace tarvel {

/// Removes the temporary files beside `config.toml` and `AGENTS.md`, of which one may hold the gateway token. For the
/// start, before any write of ours is under way.
void remove_leftover_temporaries();

}  // namespace tarvel
