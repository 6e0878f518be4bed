/*
 * Lists, as a table, which way preferences move for a given local text, remote version and base
 * version.
 */
#include "sync/prefs_decision.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(PrefsDecision, KeepsWhicheverSideHasChanged) {
    using enum PrefsAction;
    // A version is a text and a stamp. An empty local text means a new machine when the base is
    // empty too, and is then pulled over, but a deletion to push when the base holds "old". With
    // base "old" at "1" and remote "old" at "2", the remote text has not changed, so a local
    // "mine" is pushed; against "cloud" at "2" both sides have changed and the remote wins. Stamps
    // compare as text: "10" sorts before "9", so that remote edit is not taken.
    const struct {
        const char* situation;
        std::string_view local;
        PrefsVersion remote;
        PrefsVersion base;
        PrefsAction expected;
    } cases[] = {
        {"a new machine", "", {"cloud", "1"}, {}, pull},
        {"a new machine, and a server without stamps", "", {"cloud", {}}, {}, pull},
        {"a new machine with a text of its own", "mine", {"cloud", "1"}, {}, push},
        {"nothing anywhere", "", {"", "1"}, {}, push},
        {"no change", "old", {"old", "1"}, {"old", "1"}, nothing},
        {"a local edit", "mine", {"old", "1"}, {"old", "1"}, push},
        {"a local deletion", "", {"old", "1"}, {"old", "1"}, push},
        {"a local edit, and another preference changed", "mine", {"old", "2"}, {"old", "1"}, push},
        {"a remote edit", "old", {"cloud", "2"}, {"old", "1"}, pull},
        {"a remote deletion", "old", {"", "2"}, {"old", "1"}, pull},
        {"a server that has lost the text", "old", {{}, "2"}, {"old", "1"}, nothing},
        {"the same edit on both sides", "same", {"same", "2"}, {"old", "1"}, push},
        {"an edit on each side", "mine", {"cloud", "2"}, {"old", "1"}, pull},
        {"a stamp that is smaller as a text", "old", {"cloud", "10"}, {"old", "9"}, nothing},
        {"a remote text without a stamp", "old", {"cloud", {}}, {"old", ""}, nothing},
    };
    for (const auto& [situation, local, remote, base, expected] : cases) {
        EXPECT_EQ(decide_prefs_action(local, remote, base), expected) << situation;
    }
}

}  // namespace
}  // namespace tarvel
