#include "codex_config/codex_refusals.h"

#include "codex_config/codex_files.h"
#include "codex_config/toml_values.h"

namespace tarvel {

std::vector<CodexRefusal> find_codex_refusals(std::string_view config_text) {
    TomlLines lines = scan_toml(config_text);
    number_lines(lines, 1);
    std::vector<CodexRefusal> refusals;
    for (const TomlLine& line : lines) {
        if (line.sets({"forced_login_method"}) && toml_string_value(line.value()) == "chatgpt") {
            refusals.push_back({CodexRefusal::Cause::chatgpt_login_only, line.number});
        }
        if (line.sets({"model_providers", std::string(kManagedProvider), "env_key"})) {
            refusals.push_back({CodexRefusal::Cause::provider_env_key, line.number});
        }
    }
    return refusals;
}

std::string refusal_text(const CodexRefusal& refusal, bool english) {
    // The variable's value is never quoted: a user may have put the key itself there.
    if (refusal.cause == CodexRefusal::Cause::provider_env_key) {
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
