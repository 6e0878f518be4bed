#include "diagnostics/gateway_steps.h"

#include "base/text.h"
#include "codex_config/config_readers.h"
#include "codex_config/models.h"
#include "diagnostics/gateway_proxy.h"
#include "diagnostics/probes.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

/// A model may think for minutes before its first event.
const net::Timeouts kGatewayTimeouts{.connect = 30s, .stall = 600s};
constexpr Duration kModelListTimeout = 30s;

struct ModelChoice {
    std::string model;
    std::optional<std::string> effort;
};

std::optional<ModelChoice> choose_model(const std::vector<std::string>& offered, std::string_view config_text) {
    const auto model = read_config_model(config_text, offered).or_else([&] { return pick_default_model(offered); });
    if (!model) return std::nullopt;
    return ModelChoice{*model, read_config_reasoning_effort(config_text)};
}

std::string model_test_label(const std::optional<ModelChoice>& choice, Language language) {
    const std::string label = language.say("模型实测 POST /responses", "Model test POST /responses");
    if (!choice) return label;
    if (!choice->effort) return label + language.say("（{}）", " ({})", choice->model);
    return label + language.say("（{} · 推理 {}）", " ({} · effort {})", choice->model, *choice->effort);
}

std::string selftest_hint(std::string_view error, Language language) {
    const std::string lowered = ascii_lower(error);
    if (contains_any(lowered, {"invalid token", "incorrect api key"})) {
        return language.say("提示：配置里的 token 失效/过期 → 点「重新同步配置」重拉",
                            "Hint: the configured token is invalid/expired → click \"Resync config\" to refresh");
    }
    if (lowered.contains("v1/chat/completions") && lowered.contains("v1/responses")) {
        return language.say("提示：端点用错（该模型应走 /v1/responses）",
                            "Hint: wrong endpoint (this model must use /v1/responses)");
    }
    if (lowered.contains("no available channel")) {
        return language.say("提示：模型名网关不认（no available channel）",
                            "Hint: the gateway doesn't recognize this model name (no available channel)");
    }
    return language.say("提示：见下方原始错误", "Hint: see the raw error below");
}

std::string explain(std::string_view error, Language language, const Secrets& secrets) {
    return language.say("{}\n原始: {}", "{}\nraw: {}", selftest_hint(error, language),
                        secrets.quote(error, kMaxErrorCharacters));
}

Verdict check_token(const Gateway& gateway, Language language, const Secrets& secrets) {
    net::Request request = gateway.request("/models");
    request.timeouts.overall = kModelListTimeout;
    auto answer = net::send(std::move(request));
    if (!answer) {
        return {.detail = language.say("网络/DNS 错误: {}（本机到 {} 网络问题：代理/防火墙）",
                                       "Network/DNS error: {} (network issue from this machine to {}: proxy/firewall)",
                                       answer.error(), secrets.quote(gateway.base_url))};
    }
    if (answer->is_error())
        return {false, answer->status(), explain(answer->read_text().value_or(""), language, secrets)};
    return {true, answer->status(),
            language.say("网关 token 有效，/models 可访问 ✓", "Gateway token valid, /models reachable ✓")};
}

Verdict check_model(const Gateway& gateway, const std::optional<ModelChoice>& choice, Language language,
                    const Secrets& secrets) {
    if (!choice) return {.detail = language.say("配置无可用模型，跳过", "No models available in config, skipped")};
    const ProbeResult probe = probe_responses_stream(gateway, choice->model, choice->effort);
    const auto status = probe.http_status == 0 ? std::nullopt : std::optional(probe.http_status);
    if (!probe.ok) return {false, status, explain(probe.upstream_error.value_or(""), language, secrets)};
    return {true, status,
            language.say("通过 · {}ms · provider {} · id {}", "ok · {}ms · provider {} · id {}", probe.latency_ms,
                         probe.provider.value_or("—"), probe.response_id.value_or("—"))};
}

}  // namespace

std::vector<SelftestStep> run_gateway_steps(const MeConfig& config, std::string_view config_text, Language language,
                                            const Secrets& secrets) {
    const auto choice = choose_model(config.models, config_text);
    const std::string token_label = language.say("网关 token 有效性 GET /models", "Gateway token validity GET /models");
    const std::string model_label = model_test_label(choice, language);

    const std::string base_url = net::join_url(config.base_url, "");
    const auto proxy = select_gateway_proxy(base_url);
    if (!proxy) {
        const Verdict misconfigured{
            .detail = language.say("代理配置错误：{}。请修正或删除该变量后重启 tarvel。",
                                   "Proxy configuration error: {}. Fix or remove the variable, then restart tarvel.",
                                   proxy.error())};
        return {{token_label, misconfigured}, {model_label, misconfigured}};
    }
    const Gateway gateway{base_url, config.token, *proxy, kGatewayTimeouts};
    return {{token_label, check_token(gateway, language, secrets)},
            {model_label, check_model(gateway, choice, language, secrets)}};
}

}  // namespace tarvel
