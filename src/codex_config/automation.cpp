#include "codex_config/automation.h"

#include <tuple>

#include "base/text.h"
#include "embedded/automation_skill.h"
#include "platform/environment.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

Result<void> write_skill(const Path& path, const Path& sidecar) {
    const auto old_text = TRY(read_file(path));
    const std::string text = replace_all(kAutomationSkill, "{program}", path_text(sidecar));
    const bool is_the_users = old_text && !old_text->contains(kAutomationServerName);
    if (is_the_users || old_text == text) return {};
    TRY(create_folders(path.parent_path()));
    return replace_file(path, text);
}

}  // namespace

std::optional<Path> automation_exe_path() {
    const auto program = executable_path();
    if (!program) return std::nullopt;
    const Path sidecar = program->parent_path() / executable_name(kAutomationServerName);
    if (!path_exists(sidecar)) return std::nullopt;
    return sidecar;
}

void install_automation_skill(const Path& codex_home, const std::optional<Path>& sidecar) {
    if (!sidecar) return;
    const Path skills = codex_home / "skills";
    std::ignore = remove_tree(skills / kAutomationServerName);  // Where earlier versions put the skill.
    std::ignore = write_skill(skills / "automation" / "SKILL.md", *sidecar);
}

}  // namespace tarvel
