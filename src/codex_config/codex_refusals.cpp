#include "codex_config/codex_refusals.h"

#include <algorithm>
#include <optional>

#include "codex_config/codex_files.h"
#include "codex_config/toml_values.h"

namespace tarvel {
namespace {

using Cause = CodexRefusal::Cause;

KeyPath in_our_provider(std::string_view key) {
    return {"model_providers", std::string(kManagedProvider), std::string(key)};
}

/// The first line of each setting, which is the line that the user has to remove.
std::optional<Cause> cause_of(const TomlLine& line) {
    if (line.sets({"forced_login_method"}) && toml_string_value(line.value()) == "chatgpt") {
        return Cause::chatgpt_login_only;
    }
    if (line.sets(in_our_provider("env_key"))) return Cause::provider_env_key;
    const KeyPath auth = in_our_provider("auth");
    if (line.opens(auth) || (line.is_key() && lies_in(line.full_path(), auth))) return Cause::provider_auth;
    return std::nullopt;
}

}  // namespace

std::vector<CodexRefusal> find_codex_refusals(std::string_view config_text) {
    TomlLines lines = scan_toml(config_text);
    number_lines(lines, 1);
    std::vector<CodexRefusal> refusals;
    for (const TomlLine& line : lines) {
        const auto cause = cause_of(line);
        const auto known = [&](const CodexRefusal& refusal) { return refusal.cause == cause; };
        if (cause && std::ranges::none_of(refusals, known)) refusals.push_back({*cause, line.number});
    }
    return refusals;
}

std::string refusal_text(const CodexRefusal& refusal, bool english) {
    // No value is quoted: a user may have put a key there.
    if (refusal.cause == Cause::provider_auth) {
        return english ? fmt::format(
                             "auth in [model_providers.tarvel] on line {} of config.toml gives the provider a "
                             "command for its key: Codex refuses to load a provider that has both that and "
                             "the gateway token, and so refuses to start —— remove the auth setting",
                             refusal.line)
                       : fmt::format(
                             "config.toml 第 {} 行：[model_providers.tarvel] 里的 auth 给 provider "
                             "另设了取 key 的命令：Codex 不接受同时带网关 token 的 provider，"
                             "因此拒绝启动 —— 删除 auth 设置",
                             refusal.line);
    }
    if (refusal.cause == Cause::provider_env_key) {
        return english ? fmt::format(
                             "env_key in [model_providers.tarvel] on line {} of config.toml makes Codex take its "
                             "key from that environment variable instead of the gateway token: without the "
                             "variable Codex refuses to start, and the gateway refuses any other key —— "
                             "remove the line",
                             refusal.line)
                       : fmt::format(
                             "config.toml 第 {} 行：[model_providers.tarvel] 里的 env_key 让 Codex "
                             "从环境变量取 key，而不用网关 token：变量不存在时 Codex 拒绝启动，"
                             "存在时网关也不认这个 key —— 删除这一行",
                             refusal.line);
    }
    return english ? fmt::format(
                         "forced_login_method = \"chatgpt\" on line {} of config.toml allows only a ChatGPT "
                         "sign-in: at its next start Codex signs out the API key that tarvel wrote, and refuses "
                         "to run —— remove the line, or set it to \"api\"",
                         refusal.line)
                   : fmt::format(
                         "config.toml 第 {} 行的 forced_login_method = \"chatgpt\" 只允许 ChatGPT 登录："
                         "Codex 下次启动时会登出 tarvel 写入的 API key，并拒绝运行 —— 删除这一行，或改为 \"api\"",
                         refusal.line);
}

}  // namespace tarvel
