#include "codex_config/leftovers.h"

#include "codex_config/codex_files.h"
#include "platform/replace_file.h"

namespace tarvel {

void remove_leftover_temporaries() {
    for (const auto& path : {codex_config_path(), agents_md_path()}) {
        if (path) remove_abandoned_temporaries(*path, std::chrono::seconds(0));
    }
}

}  // namespace tarvel
