#include "voice/supervisor.h"

#include <thread>

#include "account/session_state.h"
#include "base/json.h"
#include "base/json_fields.h"
#include "base/text.h"
#include "base/worker.h"
#include "codex_config/voice_block.h"
#include "platform/environment.h"
#include "voice/gateway.h"
#include "voice/sidecar.h"

namespace tarvel {
namespace {

constexpr std::uint16_t DEFAULT_VOICE_PORT = 8788;

PoisonableLock VOICE_STATE("voice 状态锁损坏");
/// Guarded by `VOICE_STATE`.
std::optional<VoiceSidecar> current;

std::uint16_t voice_port() {
    const std::uint64_t port = parse_u64_text(env_var("TARVEL_VOICE_PORT").value_or("")).value_or(0);
    return port == 0 || port > UINT16_MAX ? DEFAULT_VOICE_PORT : static_cast<std::uint16_t>(port);
}

bool is_usable_token(std::string_view token) {
    return !token.empty() && token.find_first_of("\r\n") == token.npos;
}

VoiceStatus current_status() {
    if (!current) return {};
    return {.running = true,
            .pid = current->pid(),
            .base_url = current->target().base_url(),
            .backend_base_url = current->target().backend_base_url()};
}

Result<void> shutdown_voice_sidecar() {
    auto ending = std::exchange(current, std::nullopt);
    return ending ? std::move(*ending).shut_down() : Result<void>();
}

/// Cleans up after a sidecar that dies. It ends with its own sidecar, and so never touches a successor.
void watch_voice_sidecar(const std::string& instance) {
    while (true) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto state = VOICE_STATE.try_lock();
        if (!state) continue;
        if (!current || current->instance() != instance) return;
        if (current->has_exited()) std::ignore = shutdown_voice_sidecar();
    }
}

Result<void> write_block_unless_cancelled(const VoiceTarget& target, std::uint64_t generation) {
    TRY(check_voice_generation(generation));
    TRY(target.write_config_block());
    return check_voice_generation(generation);
}

Result<VoiceSidecar> start_new(const VoiceTarget& target, std::string_view local_token, std::uint64_t generation) {
    TRY(check_voice_generation(generation));
    // A dry run, so that a file that would refuse the block costs no process.
    const std::string config = TRY(read_codex_config_text(target.config_path));
    TRY(compose_voice_config(config, target.backend_base_url(), target.base_url()));

    VoiceSidecar sidecar = TRY(VoiceSidecar::launch(target, local_token));
    const auto ready = sidecar.becomes_healthy() ? write_block_unless_cancelled(target, generation)
                                                 : fail("voice sidecar 未就绪（请检查端口占用及随包产物）");
    if (ready) return sidecar;
    std::ignore = std::move(sidecar).shut_down();
    return fail(ready.error());
}

}  // namespace

TARVEL_JSON_WRITER(VoiceStatus, running, starting, pid, base_url, backend_base_url)

Result<void> check_voice_generation(std::uint64_t snapshot) {
    if (VOICE_GENERATION != snapshot) return fail("voice 启动已被取消（会话或停止状态已变化）");
    return {};
}

Result<VoiceStatus> start_voice_sidecar(const Path& config_path, std::string_view gateway_url, std::string_view token,
                                        std::string_view local_token, std::uint64_t generation) {
    if (!is_usable_token(token) || !is_usable_token(local_token)) return fail("缺少有效的网关或本机应用认证");
    const std::string gateway = TRY(normalize_voice_gateway(gateway_url));
    const VoiceTarget target{gateway, std::string(token), config_path, voice_port()};

    const auto state = TRY(VOICE_STATE.lock());
    TRY(check_voice_generation(generation));
    if (current && current->target() == target && current->is_healthy()) {
        TRY(write_block_unless_cancelled(target, generation));
        return current_status();
    }
    TRY(shutdown_voice_sidecar());
    current = TRY(start_new(target, local_token, generation));
    current->announce_backend();
    start_worker("voice watchdog", [instance = current->instance()] { watch_voice_sidecar(instance); });
    return current_status();
}

Result<void> stop_voice_sidecar() {
    const auto state = TRY(VOICE_STATE.lock());
    return shutdown_voice_sidecar();
}

Result<void> reconcile_voice_after_config_write(const Path& config_path, std::string_view gateway_url,
                                                std::string_view token) {
    ++VOICE_GENERATION;
    const auto state = TRY(VOICE_STATE.lock());
    if (current) {
        const VoiceTarget written{normalize_voice_gateway(gateway_url).value_or(""), std::string(token), config_path,
                                  current->target().port};
        if (current->target() == written) return written.write_config_block();
    }
    TRY(shutdown_voice_sidecar());
    return remove_voice_config_block(config_path);
}

VoiceStatus voice_sidecar_status() {
    const auto state = VOICE_STATE.try_lock();
    return state ? current_status() : VoiceStatus{.starting = true};
}

}  // namespace tarvel
