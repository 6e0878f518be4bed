#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_fwd.h"
#include "base/result.h"
#include "platform/path.h"

// Keeps at most one voice sidecar, under a lock that comes after the two of `account/session_state.h`.

namespace tarvel {

struct VoiceStatus {
    bool running = false;
    /// Another operation is at work, most likely a start, so nothing else is known.
    bool starting = false;
    std::optional<std::uint32_t> pid;
    std::optional<std::string> base_url;
    std::optional<std::string> backend_base_url;

    Json to_json() const;
};

/// Fails when `VOICE_GENERATION` is no longer `snapshot`: something has happened that a start must give way to.
Result<void> check_voice_generation(std::uint64_t snapshot);

/// Starts a sidecar, or reuses a healthy one with the same purpose, and puts its block into `config_path`.
/// A start that fails leaves no sidecar of its own running.
Result<VoiceStatus> start_voice_sidecar(const Path& config_path, std::string_view gateway_url, std::string_view token,
                                        std::string_view local_token, std::uint64_t generation);

/// Raise `VOICE_GENERATION` first, as `interrupt_voice` does.
Result<void> stop_voice_sidecar();

/// After `config.toml` was rewritten: a sidecar for the same gateway and token keeps its block, and any other ends.
Result<void> reconcile_voice_after_config_write(const Path& config_path, std::string_view gateway_url,
                                                std::string_view token);

/// Never waits.
VoiceStatus voice_sidecar_status();

}  // namespace tarvel
