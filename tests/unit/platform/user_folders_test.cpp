/*
 * Changes one environment variable after another and checks which folder each function falls back
 * to.
 */
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

TEST(UserFolders, EachVariableCountsByItsOwnRule) {
    TestProfile profile;
    // Blank text, even an ideographic space, counts as unset; spaces around a real name belong to
    // it.
    profile.set_env("CODEX_HOME", " \u3000");
    EXPECT_EQ(codex_home_dir(), profile.home() / ".codex");
    profile.set_env("CODEX_HOME", " chosen ");
    EXPECT_EQ(codex_home_dir(), Path(" chosen "));
    EXPECT_EQ(handoff_marker_path(), profile.home() / ".tarvel" / "handoff");

    profile.set_env("HOME", "");
    EXPECT_EQ(user_home_dir(), Path());
    // An empty HOME was taken as it stood; only a missing one gives way to USERPROFILE.
    profile.set_env("HOME", std::nullopt);
    EXPECT_EQ(user_home_dir(), profile.home());

    profile.set_env("USERPROFILE", std::nullopt);
    profile.set_env("CODEX_HOME", std::nullopt);
    EXPECT_EQ(codex_home_dir(), std::nullopt);
    EXPECT_EQ(handoff_marker_path(), std::nullopt);
}

}  // namespace
}  // namespace tarvel
