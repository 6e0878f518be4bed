#pragma once

#include <string>
#include <string_view>

#include "codex_config/compose_config.h"

namespace tarvel {

/// For the shortest file that a sync can write.
inline ConfigInputs least_inputs() {
    return {.base_url = "https://gateway.example/v1",
            .token = "secret-token",
            .models = {"gpt-5.5", "gpt-5-codex"},
            .default_model = "gpt-5.5",
            .catalog_path = "C:\\me\\catalog.json",
            .codex_version = "0.153.4",
            .machine = {.user_home = "me"}};
}

/// The name of the first trusted folder of `full_inputs`, which the user may also have a table for. The second one,
/// the last table of the provider block, stays ours alone: what Codex adds at the end of the block goes there.
inline std::string trusted_folder() {
    return path_text(Path("me") / "Desktop");
}

/// For a file with every kind of table.
inline ConfigInputs full_inputs() {
    ConfigInputs inputs = least_inputs();
    inputs.local_marketplace = LocalMarketplace{"local", "me/.codex/.tmp/plugins", {"docs", "mail"}};
    inputs.curated_marketplace = "curated";
    inputs.machine.trusted_folders = {trusted_folder(), path_text(Path("me") / "Projects")};
    inputs.machine.automation_program = "tarvel-automation.exe";
    inputs.machine.has_codex_home_variable = true;
    return inputs;
}

/// `text` with `addition` in front of the first `anchor`, which must be there.
inline std::string inserted_before(std::string text, std::string_view anchor, std::string_view addition) {
    return text.insert(text.find(anchor), addition);
}

}  // namespace tarvel
