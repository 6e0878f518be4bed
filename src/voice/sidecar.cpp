#include "voice/sidecar.h"

#include "base/json_read.h"
#include "base/settings.h"
#include "codex_config/voice_block.h"
#include "host/resource_folder.h"
#include "net/http_client.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/window.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kServiceName = "tarvel-voice-sidecar";
constexpr std::string_view kBackendVariable = "CODEX_APP_SERVER_CHATGPT_BASE_URL";
constexpr std::string_view kPageOriginVariable = "TARVEL_PAGE_ORIGIN";

Result<std::string> new_instance_id() {
    const std::chrono::nanoseconds now = std::chrono::system_clock::now().time_since_epoch();
    if (now < 0ns) return fail("系统时钟无效");
    return fmt::format("{}-{}", own_process_id(), now.count());
}

/// The origin of the page in our window, whose requests alone the sidecar takes of all web pages'.
std::string page_origin() {
    if (!settings::kDevelopmentServer.empty()) return std::string(settings::kDevelopmentServer);
    return std::string(application_origin());
}

Result<Launch> voice_sidecar_command(std::uint16_t port) {
    const auto program = host::sidecar_path(kServiceName);
    if (!program) return fail("无法定位 tarvel 安装目录");
    if (!is_file(*program)) return fail("未找到随包 voice sidecar；请运行商业版 sidecar 构建或重新安装");
    return Launch{.program = *program,
                  .args = {"--port", std::to_string(port)},
                  .env = {{std::string(kPageOriginVariable), page_origin()}}};
}

bool probe_voice_health(const std::string& base_url, std::string_view instance) {
    auto answer =
        net::send({.url = base_url + "/healthz", .timeouts = {.connect = 150ms, .stall = 250ms, .overall = 1s}});
    if (!answer || answer->status() != 200) return false;
    const Json health = parse_json(answer->read_bytes(4096).value_or("")).value_or(nullptr);
    return text_member(health, "service") == kServiceName && text_member(health, "instance") == instance;
}

}  // namespace

std::string VoiceTarget::base_url() const {
    return fmt::format("http://127.0.0.1:{}", port);
}

Result<void> VoiceTarget::write_config_block() const {
    return write_voice_config_block(config_path, backend_base_url(), base_url());
}

VoiceSidecar::VoiceSidecar(Child child, VoiceTarget target, std::string instance)
    : child_(std::move(child)),
      target_(std::move(target)),
      instance_(std::move(instance)),
      previous_backend_env_(env_var(kBackendVariable)) {}

Result<VoiceSidecar> VoiceSidecar::launch(const VoiceTarget& target, std::string_view local_token) {
    const std::string instance = TRY(new_instance_id());
    const Launch command = TRY(voice_sidecar_command(target.port));
    auto child = Child::start(command, {.input = true});
    if (!child) return fail("启动 voice sidecar 失败");
    const Json hand_off{
        {"gateway", target.gateway}, {"instance", instance}, {"local_token", local_token}, {"token", target.token}};
    if (!child->write(json_text(hand_off) + '\n')) return fail("voice 启动握手失败");
    return VoiceSidecar(*std::move(child), target, instance);
}

bool VoiceSidecar::has_exited() {
    return child_.wait(0ms).has_value();
}

bool VoiceSidecar::is_healthy() {
    return !has_exited() && probe_voice_health(target_.base_url(), instance_);
}

bool VoiceSidecar::becomes_healthy() {
    for (const Stopwatch stopwatch; stopwatch.elapsed() < 15s;) {
        if (is_healthy()) return true;
        if (child_.wait(100ms)) break;
    }
    return false;
}

void VoiceSidecar::announce_backend() const {
    set_env_var(kBackendVariable, target_.backend_base_url());
}

Result<void> VoiceSidecar::shut_down() && {
    child_.close_input();
    if (!child_.wait(12s)) child_.kill();
    if (env_var(kBackendVariable) == target_.backend_base_url()) set_env_var(kBackendVariable, previous_backend_env_);
    return remove_voice_config_block(target_.config_path);
}

}  // namespace tarvel
