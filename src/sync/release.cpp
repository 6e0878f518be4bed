#include "sync/release.h"

#include "account/session_state.h"
#include "codex_config/codex_files.h"
#include "codex_config/hand_back.h"
#include "codex_config/voice_block.h"

namespace tarvel {

Result<void> release_voice() {
    TRY(interrupt_voice());
    const auto config = codex_config_path();
    return config ? remove_voice_config_block(*config) : Result<void>();
}

Result<void> release_codex_config() {
    TRY(release_voice());
    return hand_back_codex_files();
}

}  // namespace tarvel
