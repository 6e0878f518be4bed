/*
 * Runs the agent's command line to its end, and turns its exit status and error output into a
 * result.
 */
#include "plugins/add_marketplace.h"

#include "base/text.h"
#include "codex_runtime/cli.h"
#include "platform/process.h"

namespace tarvel {

Result<Path> require_codex_cli() {
    const auto agent = find_codex_cli();
    if (!agent) return fail("未找到 Codex 可执行文件（请确认已安装 Codex）");
    return *agent;
}

Result<void> add_marketplace(const Path& codex_path, std::string_view source,
                             const std::function<void(std::string_view detail)>& on_refusal) {
    const auto run = run_to_end({.program = codex_path, .args = {"plugin", "marketplace", "add", std::string(source)}});
    if (!run) return fail("调用 codex 失败（确认已安装 Codex）: {}", run.error());
    // An agent that could not be run has failed above, without a call to `on_refusal`.
    if (run->status.success()) return {};

    const std::string detail(trim(lossy_utf8(run->errors)));
    // The default is an empty function, and calling one would throw.
    if (on_refusal) on_refusal(detail);
    return fail("codex marketplace add 失败: {}", detail);
}

}  // namespace tarvel
