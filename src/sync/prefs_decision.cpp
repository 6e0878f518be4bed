#include "sync/prefs_decision.h"

namespace tarvel {

PrefsAction decide_prefs_action(std::string_view local_text, const PrefsVersion& remote, const PrefsVersion& base) {
    if (remote.text && remote.text != local_text) {
        const bool is_new_machine = !base.text && local_text.empty();
        // The stamp also moves when another of the user's preferences changes.
        const bool has_changed = base.stamp && remote.stamp > base.stamp && remote.text != base.text;
        if (is_new_machine || has_changed) return PrefsAction::pull;
    }
    return base.text == local_text ? PrefsAction::nothing : PrefsAction::push;
}

}  // namespace tarvel
