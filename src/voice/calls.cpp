#include "voice/calls.h"

#include <tuple>

#include "base/json.h"
#include "base/json_fields.h"
#include "base/plain_name.h"
#include "base/settings.h"
#include "base/text.h"
#include "net/http_client.h"
#include "voice/supervisor.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMaxOfferBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxCallIdBytes = 160;
constexpr std::string_view kCallsPrefix = "/v1/realtime/calls/";

bool is_sdp(std::string_view text) {
    return text.starts_with("v=0");
}

/// The id of the call that the sidecar names by `location`, a path under this prefix.
std::string call_id_of(std::string_view location) {
    return std::string(strip_prefix(location, kCallsPrefix).value_or(""));
}

Result<std::string> sidecar_url(std::string_view path) {
    const auto base_url = voice_sidecar_status().base_url;
    if (!base_url) return fail("语音 sidecar 未运行");
    return net::join_url(*base_url, path);
}

}  // namespace

TARVEL_JSON_WRITER(VoiceCall, location, sdp)

Result<VoiceCall> create_voice_call(std::string_view sdp, const Json& session) {
    if (!is_sdp(sdp) || sdp.size() > kMaxOfferBytes || !session.is_object()) return fail("语音 SDP/session 无效");
    const std::string url = TRY(sidecar_url("/live"));
    auto answer = net::send({
        .method = "POST",
        .url = url,
        .headers = {net::bearer(settings::kPlaceholderKey), net::json_content_type(), {"Accept", "application/sdp"}},
        .body = json_text({{"sdp", sdp}, {"session", session}}),
        .timeouts = {.overall = 30s},
    });
    if (!answer) return fail("语音 sidecar 连接失败");
    if (answer->is_error()) return fail("语音 sidecar 拒绝会话（HTTP {}）", answer->status());
    const auto location = answer->header("Location");
    if (!location) return fail("语音 sidecar 没有返回 call 地址");
    const auto body = answer->read_text();
    if (body && is_sdp(*body)) return VoiceCall{*location, *body};
    // The gateway holds the call all the same, and the page never learns of it.
    std::ignore = delete_voice_call(call_id_of(*location));
    return fail(body ? "语音 sidecar 返回了无效 SDP" : "语音 sidecar 返回内容无效");
}

Result<void> delete_voice_call(std::string_view call_id) {
    if (!is_plain_name(call_id) || call_id.size() > kMaxCallIdBytes) return fail("语音 call id 无效");
    const std::string url = TRY(sidecar_url(fmt::format("{}{}", kCallsPrefix, call_id)));
    const auto answer = net::send({
        .method = "DELETE",
        .url = url,
        .headers = {net::bearer(settings::kPlaceholderKey)},
        .timeouts = {.overall = 5s},
    });
    if (!answer) return fail("语音 call 释放连接失败");
    const auto status = answer->status();
    if (status == 200 || status == 204 || status == 404 || status == 410) return {};
    if (answer->is_error()) return fail("语音 call 释放失败（HTTP {}）", status);
    return fail("语音 call 释放失败");
}

}  // namespace tarvel
