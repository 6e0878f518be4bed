// The work-folder link when the system refuses the last step of moving it. Only on Linux can a test make a rename
// fail, by standing in for the C library's.

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <gtest/gtest.h>

#include "codex_config/work_folder.h"
#include "platform/files.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace {

/// The next rename into this place fails, as it does on a busy disk.
std::optional<tarvel::Path> refused_place;

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    if (refused_place && tarvel::Path(to).lexically_normal() == refused_place->lexically_normal()) {
        refused_place.reset();
        errno = EBUSY;
        return -1;
    }
    using Rename = int (*)(const char*, const char*);
    static const auto system_rename = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return system_rename(from, to);
}

namespace tarvel {
namespace {

TEST(WorkFolder, KeepsTheOldLinkOrFolderWhenTheNewLinkCannotTakeItsPlace) {
    const TestProfile profile;
    const Path link = profile.home() / "Documents" / "Codex";
    const Path old_target = profile.home() / "a";
    must(create_folders(old_target));
    must(create_folders(link.parent_path()));
    for (const bool old_is_link : {true, false}) {
        SCOPED_TRACE(old_is_link ? "an old link" : "an empty folder");
        must(old_is_link ? create_folder_link(link, old_target) : create_folders(link));
        refused_place = link;
        EXPECT_TRUE(error_of(set_codex_workdir("~/b")).starts_with("创建 symlink 失败"));
        EXPECT_EQ(refused_place, std::nullopt);
        EXPECT_EQ(get_codex_workdir(), old_is_link ? std::optional(path_text(old_target)) : std::nullopt);
        EXPECT_TRUE(is_folder(link));
        EXPECT_EQ(must(list_folder(link.parent_path())).size(), 1U);
        must(remove_path(link));
    }
}

}  // namespace
}  // namespace tarvel
