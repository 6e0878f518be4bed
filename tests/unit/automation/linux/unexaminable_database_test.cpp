#include <gtest/gtest.h>
#include <unistd.h>

#include "automation/storage.h"
#include "automation/table.h"
#include "platform/files.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel::automation {
namespace {

TEST(UnexaminableDatabase, ADeletionLeavesItAloneAndStillRemovesTheFolder) {
    TestProfile profile;
    const Path home = profile.codex_home();
    const Path database = home / "sqlite" / "codex-dev.db";
    put_file(home / "automations" / "a" / "automation.toml", "id = \"a\"\n");
    must(create_folders(database.parent_path()));
    // A link to itself cannot be examined: asking about it fails with a loop.
    ASSERT_EQ(::symlink(database.c_str(), database.c_str()), 0);

    EXPECT_FALSE(must(Delete(home, "a")));
    EXPECT_FALSE(path_exists(home / "automations" / "a"));
    EXPECT_FALSE(List(home));
}

}  // namespace
}  // namespace tarvel::automation
