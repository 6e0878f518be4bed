#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/process.h"

namespace tarvel {

/// What a sidecar is started for. One that runs is reused only for the same.
struct VoiceTarget {
    std::string gateway;  ///< From `normalize_voice_gateway`.
    std::string token;
    Path config_path;
    std::uint16_t port;

    bool operator==(const VoiceTarget&) const = default;

    std::string base_url() const;
    std::string backend_base_url() const { return gateway + "/v1"; }
    Result<void> write_config_block() const;
};

/// One voice sidecar process, and what it has changed around it.
class VoiceSidecar {
public:
    /// Starts the process, and hands it its tokens over standard input: a command line is there for all to read.
    static Result<VoiceSidecar> launch(const VoiceTarget& target, std::string_view local_token);

    const VoiceTarget& target() const { return target_; }
    const std::string& instance() const { return instance_; }
    std::uint32_t pid() const { return child_.pid(); }

    bool has_exited();
    /// Whether it runs and its port answers as this very instance, rather than as some other program.
    bool is_healthy();
    /// Gives up after 15 seconds, or as soon as the process has ended.
    bool becomes_healthy();

    /// Points the Codex processes that we start from now on at the gateway.
    void announce_backend() const;

    /// Ends the process, by force after 12 seconds, and undoes `announce_backend` and the block in `config.toml`.
    Result<void> shut_down() &&;

private:
    VoiceSidecar(Child child, VoiceTarget target, std::string instance);

    Child child_;
    VoiceTarget target_;
    std::string instance_;
    std::optional<std::string> previous_backend_env_;
};

}  // namespace tarvel
