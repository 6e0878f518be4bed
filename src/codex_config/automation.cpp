#include "codex_config/automation.h"

#include <tuple>

#include "base/text.h"
#include "embedded/automation_skill.h"
#include "platform/environment.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

Path skill_file(const Path& codex_home) {
    return codex_home / "skills" / "automation" / "SKILL.md";
}

/// Ours names the sidecar.
bool is_the_users(const std::optional<std::string>& skill) {
    return skill && !skill->contains(kAutomationServerName);
}

Result<void> write_skill(const Path& path, const Path& sidecar) {
    const auto old_text = TRY(read_file(path));
    const std::string text = replace_all(kAutomationSkill, "{program}", path_text(sidecar));
    if (is_the_users(old_text) || old_text == text) return {};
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
    std::ignore = remove_tree(codex_home / "skills" / kAutomationServerName);  // Where earlier versions put the skill.
    std::ignore = write_skill(skill_file(codex_home), *sidecar);
}

Result<bool> remove_automation_skill(const Path& codex_home) {
    const bool had_old_skill = TRY(remove_tree(codex_home / "skills" / kAutomationServerName));
    const Path skill = skill_file(codex_home);
    const auto text = TRY(read_file(skill));
    if (!text || is_the_users(text)) return had_old_skill;
    TRY(remove_path(skill));
    // Only when nothing else of the user's is in it.
    std::ignore = remove_path(skill.parent_path());
    return true;
}

}  // namespace tarvel
