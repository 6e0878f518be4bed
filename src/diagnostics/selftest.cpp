/*
 * Runs the self-test step by step, from the stored login over the account config and Codex's
 * config file to the gateway. One Selftest object carries the state: check_login leaves the access
 * token, fetch_config leaves the config through read_config, and check_config_file leaves the
 * file's text, so the order of the checks matters. Tokens met on the way collect in secrets_, and
 * run hides them in every detail at the end. Each problem becomes a Verdict with a text for the
 * user in the chosen language.
 */
#include "diagnostics/selftest.h"

#include <algorithm>
#include <iterator>

#include "account/active_workspace.h"
#include "account/credential_keys.h"
#include "account/token_refresh.h"
#include "base/json_read.h"
#include "base/text.h"
#include "codex_config/codex_files.h"
#include "codex_config/codex_refusals.h"
#include "codex_config/config_readers.h"
#include "codex_config/markers.h"
#include "diagnostics/gateway_steps.h"
#include "platform/credentials.h"
#include "platform/files.h"

namespace tarvel {
namespace {

constexpr std::size_t kMaxConfigCharacters = 300;

/// An answer with a token is shown compactly, so that more of it fits.
std::string compacted(const std::string& body) {
    const Json json = parse_json(body).value_or(Json());
    return text_member(json, "token") ? json_text(json) : body;
}

/// One run. Each check leaves behind what the later ones need.
class Selftest {
public:
    // admin_base is kept as a view, so the caller's text has to outlive the object.
    Selftest(std::string_view admin_base, Language language) : admin_base_(admin_base), language_(language) {}

    std::vector<SelftestStep> run() {
        std::vector<SelftestStep> steps = run_steps();
        // Done once more after all steps, because a token noted in a later step may already stand
        // in the detail of an earlier one.
        for (SelftestStep& step : steps) step.verdict.detail = secrets_.hide(step.verdict.detail);
        return steps;
    }

private:
    std::vector<SelftestStep> run_steps();
    Verdict check_login();
    Verdict fetch_config();
    Verdict read_config(const std::string& body);
    Verdict check_config_file();
    std::string refusals_text() const;
    void note_stored_tokens();

    std::string_view admin_base_;
    Language language_;
    Secrets secrets_;
    std::optional<std::string> workspace_ = stored_workspace_id();
    std::string access_token_;
    MeConfig config_;
    std::string config_text_;
};

std::vector<SelftestStep> Selftest::run_steps() {
    std::vector<SelftestStep> steps;
    steps.push_back(
        {language_.say("登录态（keychain access token）", "Login state (keychain access token)"), check_login()});
    // fetch_config needs the token that check_login stores. The same stop after the next step
    // keeps the gateway steps from running on an empty config_.
    if (!steps.back().verdict.ok) return steps;
    steps.push_back(
        {language_.say("拉取配置 GET /api/v1/me/config", "Fetch config GET /api/v1/me/config"), fetch_config()});
    if (!steps.back().verdict.ok) return steps;
    steps.push_back(
        {language_.say("Codex 配置落地（config.toml）", "Codex config written (config.toml)"), check_config_file()});
    // These steps run even when the config file check has failed; config_text_ is then empty if
    // the file could not be read.
    std::ranges::move(run_gateway_steps(config_, config_text_, language_, secrets_), std::back_inserter(steps));
    return steps;
}

Verdict Selftest::check_login() {
    const auto token = read_credential(kAccessTokenKey);
    if (!token)
        return {.detail = language_.say("读取 keychain 失败: {}", "Failed to read keychain: {}", token.error().text)};
    if (!*token) {
        return {.detail = language_.say("未找到 access token —— 请退出后重新登录",
                                        "No access token found —— please log out and log in again")};
    }
    access_token_ = **token;
    return {.ok = true, .detail = language_.say("已找到 access token", "Found access token")};
}

Verdict Selftest::fetch_config() {
    // The lambda can run twice, the second time with a refreshed token, and exchange->repeated
    // tells that it did.
    auto exchange = call_with_refresh(admin_base_, access_token_, [&](std::string_view token) {
        note_stored_tokens();
        return admin_get(me_config_url(admin_base_, workspace_), token);
    });
    // No exchange at all means that the refresh itself failed, which is reported as 401 without an
    // answer at hand.
    if (!exchange) {
        return {false, 401,
                language_.say("access 过期且 refresh 失败: {} —— 请重新登录",
                              "access expired and refresh failed: {} —— please log in again", exchange.error())};
    }
    // Only a failure after the retry ends here. One on the first try goes on to the tests below,
    // which tell a network error from an error status.
    if (const auto checked = exchange->check(); !checked && exchange->repeated) {
        return {.detail = language_.say("refresh 后仍失败: {}", "Still failed after refresh: {}", checked.error())};
    }
    auto& answer = exchange->answer;
    if (!answer) {
        return {.detail =
                    language_.say("网络/DNS 错误: {}（检查到 admin 的网络/代理/防火墙）",
                                  "Network/DNS error: {} (check network/proxy/firewall to admin)", answer.error())};
    }
    const std::string body = answer->read_text().value_or("");
    if (answer->is_error()) return {false, answer->status(), secrets_.quote(body, kMaxErrorCharacters)};
    return read_config(body);
}

Verdict Selftest::read_config(const std::string& body) {
    const auto config = parse_me_config(body);
    if (!config) {
        return {false, 200,
                language_.say("解析失败: {}\n原始: {}", "Parse failed: {}\nraw: {}", config.error(),
                              secrets_.quote(compacted(body), kMaxConfigCharacters))};
    }
    config_ = *config;
    // Noted before the verdict's text is built, so that quote can hide the token should base_url
    // contain it.
    secrets_.tokens.push_back(config_.token);
    // The server's answer wins over the stored workspace, and the default name is used when
    // neither has one.
    const std::string workspace =
        config_.workspace_id.value_or(workspace_.value_or(std::string(kServerDefaultWorkspace)));
    return {true, 200,
            language_.say("workspace_id {} · base_url {} · {} 个模型", "workspace_id {} · base_url {} · {} models",
                          workspace, secrets_.quote(config_.base_url), config_.models.size())};
}

Verdict Selftest::check_config_file() {
    const auto path = codex_config_path();
    if (!path) {
        return {.detail =
                    language_.say("无法解析 HOME / config.toml 路径", "Unable to resolve HOME / config.toml path")};
    }
    const std::string name = path_text(*path);
    const auto text = read_text_file(*path);
    // text holds an error when the read failed and an empty optional when there is no file, for
    // which a fixed text is filled in.
    if (!text || !*text) {
        return {.detail = language_.say("读取 {} 失败: {}", "Failed to read {}: {}", name,
                                        text ? "No such file or directory (os error 2)" : text.error())};
    }
    // Kept before the block is checked, so the gateway steps get the text even if the checks below
    // fail.
    config_text_ = **text;
    if (!config_text_.contains(kProviderBlock.markers.begin) ||
        !config_text_.contains(fmt::format("[model_providers.{}]", kManagedProvider))) {
        return {.detail = language_.say(
                    "缺 tarvel direct-gateway 块（{}）—— 点「重新同步配置」重写",
                    "missing tarvel direct-gateway block ({}) —— click \"Re-sync config\" to rewrite", name)};
    }
    if (const auto refusals = refusals_text(); !refusals.empty()) return {.detail = refusals};
    // The mark only informs: a file without this line gets the ✗, but the step still passes.
    const std::string wire_mark = config_text_.contains(R"(wire_api = "responses")")
                                      ? "responses ✓"
                                      : language_.say("非 responses ✗", "not responses ✗");
    return {.ok = true,
            .detail = language_.say("含 tarvel provider 块 · wire_api {} · {}",
                                    "has tarvel provider block · wire_api {} · {}", wire_mark, name)};
}

/// The block is there, but a setting of the user's makes Codex refuse it.
std::string Selftest::refusals_text() const {
    std::vector<std::string> texts;
    for (const CodexRefusal& refusal : find_codex_refusals(config_text_)) {
        texts.push_back(refusal_text(refusal, language_.is_english()));
    }
    return join(texts, "\n");
}

/// Before each request, because a refresh replaces them.
void Selftest::note_stored_tokens() {
    for (const std::string_view key : {kAccessTokenKey, kRefreshTokenKey}) {
        // Tokens are added and none is removed, so the ones from before a refresh stay hidden too.
        // A failed read counts as no token.
        if (const auto token = read_credential(key).value_or(std::nullopt)) secrets_.tokens.push_back(*token);
    }
    if (const auto token = read_config_bearer_token()) secrets_.tokens.push_back(*token);
}

}  // namespace

std::vector<SelftestStep> run_gateway_selftest(std::string_view admin_base, std::string_view lang) {
    return Selftest(admin_base, Language(lang)).run();
}

}  // namespace tarvel
