/*
 * Tests one model by sending small requests through the gateway and folds the answers into a
 * single ModelTestResult. test_model picks between a canned fixture and probe_model, which fetches
 * the account config afresh, looks up the efforts listed for the model and probes them one after
 * another. Either way the result passes through record_test before it is returned, so failed tests
 * land in the activity log too.
 */
#include "diagnostics/model_check.h"

#include <algorithm>
#include <thread>

#include "account/me_config.h"
#include "activity/activity_log.h"
#include "base/json_fields.h"
#include "base/text.h"
#include "diagnostics/probes.h"
#include "fixtures/models_interaction.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr Duration kProbeTimeout = 15s;
/// Keeps a test of all models under the gateway's rate limit.
constexpr Duration kPauseBetweenProbes = 250ms;

/// The admin server and the page do not always spell a model's version alike.
std::vector<std::string> efforts_for(const MeConfig& config, const std::string& model) {
    // Tries the name as given, then with dots as dashes, then with the dashed 5-6 version dotted.
    // For "gpt-5.6-terra" the second spelling is "gpt-5-6-terra"; for "gpt-5-6-terra" the third is
    // "gpt-5.6-terra". The first key found wins, even if its list is empty.
    const auto& levels = config.supported_reasoning_levels;
    for (const auto& name : {model, replace_all(model, ".", "-"), replace_all(model, "gpt-5-6-", "gpt-5.6-")}) {
        if (const auto found = levels.find(name); found != levels.end()) return found->second;
    }
    return {};
}

ModelTestResult probe_model(std::string_view admin_base, const std::string& model) {
    const auto config = fetch_me_config(admin_base);
    if (!config) return {.model = model, .error = config.error()};
    if (config->base_url == "chatgpt-native") {
        return {.model = model, .error = "chatgpt-native 登录模式走原生 session，不适用 Responses 探针"};
    }

    const Gateway gateway{
        config->base_url, config->token, net::default_proxy(config->base_url), {.overall = kProbeTimeout}};
    std::vector<EffortProbe> probes;
    for (const std::string& effort : efforts_for(*config, model)) {
        // Pauses before every probe but the first, so a model with one effort is not slowed down.
        if (!probes.empty()) std::this_thread::sleep_for(kPauseBetweenProbes);
        probes.push_back({effort, probe_responses(gateway, model, effort)});
    }
    if (probes.empty()) return {.model = model, .result = probe_responses(gateway, model, std::nullopt)};

    // One working effort is enough for the model to count as ok: if low fails and medium passes,
    // result is medium's. The early return above guarantees that front() exists.
    const auto passed = std::ranges::find_if(probes, [](const EffortProbe& probe) { return probe.result.ok; });
    return {.model = model, .result = (passed == probes.end() ? probes.front() : *passed).result, .efforts = probes};
}

/// The two waits differ so that the page gets its results out of order.
ModelTestResult fixture_result(const std::string& model) {
    const std::uint64_t wait_ms = model.ends_with("terra") ? 280 : 420;
    std::this_thread::sleep_for(Duration(wait_ms));
    return {.model = model,
            .result = ProbeResult{.ok = true,
                                  .latency_ms = wait_ms - 20,
                                  .http_status = 200,
                                  .provider = "fixture",
                                  .response_id = "fixture-" + replace_all(model, ".", "-")}};
}

void record_test(const ModelTestResult& test) {
    Json efforts = Json::array();
    for (const auto& [effort, result] : test.efforts) {
        efforts.push_back({{"effort", effort},
                           {"ok", result.ok},
                           {"http_status", result.http_status},
                           {"latency_ms", result.latency_ms},
                           {"upstream_error", result.upstream_error}});
    }
    // test.error is set only when no probe ran; the failures of single efforts are logged in the
    // efforts list.
    record_activity("model.test", "模型测试 · " + test.model, test.ok() ? "ok" : "failed",
                    {{"model", test.model}, {"efforts", efforts}}, test.error);
}

}  // namespace

TARVEL_JSON_WRITER(EffortProbe, effort, result)

Json ModelTestResult::to_json() const {
    return {{"model", model}, {"ok", ok()}, {"result", result}, {"efforts", efforts}, {"error", error}};
}

ModelTestResult test_model(std::string_view admin_base, const std::string& model) {
    ModelTestResult test = models_interaction_fixture_mode() ? fixture_result(model) : probe_model(admin_base, model);
    record_test(test);
    return test;
}

}  // namespace tarvel
