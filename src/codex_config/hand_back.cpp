#include "codex_config/hand_back.h"

#include <tuple>

#include "base/text.h"
#include "codex_config/auth_stub.h"
#include "codex_config/codex_files.h"
#include "codex_config/edit_config.h"
#include "codex_config/managed_blocks.h"

namespace tarvel {
namespace {

enum class LeadingSpace { keep, remove };

Result<bool> remove_managed_blocks(LeadingSpace leading_space) {
    const auto path = codex_config_path();
    if (!path) return false;
    return TRY(edit_config(*path, [&](std::string_view text) -> Result<std::string> {
        const auto released = released_config(text, machine_facts());
        if (!released) return std::string(text);
        return leading_space == LeadingSpace::keep ? *released : std::string(trim_start(*released));
    }));
}

}  // namespace

std::optional<std::string> released_config(std::string_view config_text, const MachineFacts& machine) {
    const TomlLines file = scan_toml(config_text);
    if (!is_managed(file)) return std::nullopt;
    const TableOwnership ownership(file, machine, std::nullopt);
    return join_lines(with_orphaned_additions(strip_managed_blocks(file, ownership, WebSearchSwitch::remove)));
}

Result<void> hand_back_codex_files() {
    std::ignore = remove_auth_stub();
    TRY(remove_managed_blocks(LeadingSpace::keep));
    return {};
}

Result<bool> clean_up_config() {
    return remove_managed_blocks(LeadingSpace::remove);
}

}  // namespace tarvel
