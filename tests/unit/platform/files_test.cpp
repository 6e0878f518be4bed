/*
 * Checks reading, replacing, linking and removing on real files inside a temporary profile. A
 * replacement is first written whole to a temporary file beside its target and takes the target's
 * name on commit, so the tests look at the content before and after that step and at what stays in
 * the folder. Some tests skip themselves where Wine or the file system lacks what they need.
 */
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/replace_file.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

// Googletest builds a new fixture for each test, so none sees another's files. `profile` has to
// stay the first member, since `folder` and then `file` are initialised from it. The file's name
// has a space and Chinese characters, which takes path conversion through the tests as well.
class Files : public testing::Test {
protected:
    /// Wine reports success and makes nothing.
    static bool make_link(const Path& link, const Path& target) {
        // The link is therefore read back: a failed look and a path that is no link both give
        // false.
        return create_folder_link(link, target) && link_info(link).value_or(std::nullopt);
    }

    TestProfile profile;
    const Path folder = profile.home();
    const Path file = folder / "配置 文件.toml";
};

TEST_F(Files, MissingAndUnreadableAreDifferentAnswers) {
    // A missing file is a success without content, also when its parent is missing. A folder is
    // there but cannot be read as a file, so it is an error.
    EXPECT_EQ(must(read_file(file)), std::nullopt);
    EXPECT_EQ(must(read_file(file / "below")), std::nullopt);
    EXPECT_FALSE(read_file(folder));

    // The byte 0xFF occurs nowhere in valid UTF-8. The plain read returns it, and the line ending,
    // unchanged; only the text read refuses it.
    put_file(file, "\xFF\r\n");
    EXPECT_EQ(must(read_file(file)), "\xFF\r\n");
    EXPECT_EQ(error_of(read_text_file(file)), "stream did not contain valid UTF-8");
}

TEST_F(Files, AReplacementHappensWholeOrNotAtAll) {
    put_file(file, "old");
    {
        // Goes out of scope without a commit, which must leave the target alone and take the
        // temporary file away.
        const auto never_committed = must(StagedFile::write(file, "new"));
        EXPECT_EQ(file_content(file), "old");
    }
    EXPECT_FALSE(replace_with_copy(file, folder / "missing"));
    // Part of the content is already written when the source fails, so this would show a target
    // that is filled bit by bit.
    EXPECT_FALSE(StagedFile::receive(file, Readers::as_usual, [](NewFile& part) {
        must(part.write("ne"));
        return Result<void>(fail("the rest never came"));
    }));
    EXPECT_FALSE(replace_file(folder, "a folder is in the way"));
    EXPECT_EQ(file_content(file), "old");

    must(replace_file(file, "new", Readers::owner_only));
    EXPECT_EQ(file_content(file), "new");
    auto received = must(StagedFile::receive(file, Readers::as_usual, [](NewFile& part) {
        must(part.write("in "));
        return part.write("pieces");
    }));
    // Before the commit the whole content is found only under the temporary name.
    EXPECT_EQ(file_content(received.temporary_path()), "in pieces");
    must(received.commit());
    EXPECT_EQ(file_content(file), "in pieces");
    // A single entry means that neither the failed nor the completed writes left a temporary
    // behind.
    const auto left = must(list_folder(folder));
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(path_text(left[0].path.filename()), "配置 文件.toml");
}

TEST_F(Files, AReaderDoesNotHoldUpAReplacement) {
    if (env_var("WINEHOMEDIR")) GTEST_SKIP() << "Wine cannot rename over an open file";
    put_file(file, "old");
    // Stays open during the replacement. Windows refuses to rename over a file that was opened
    // without sharing deletion.
    const auto reader = must(FileReader::open(file));
    must(replace_file(file, "new"));
    EXPECT_EQ(file_content(file), "new");
}

TEST_F(Files, AReplacementClearsAwayOnlyItsOwnAbandonedTemporaries) {
    // `+=` extends the file's name, where `/` would name something below it.
    const Path abandoned = Path(file) += ".0badf00d.tarvel-tmp";
    const Path in_use = Path(file) += ".12345678.tarvel-tmp";
    const Path backup = Path(file) += ".bak";
    for (const Path& path : {abandoned, in_use, backup}) put_file(path, "token");
    // `in_use` keeps its fresh time, as if another write were still going on. `backup` is just as
    // old as `abandoned` but lacks the suffix, so age and name must both fit before a file goes.
    for (const Path& path : {abandoned, backup}) must(set_modified_time(path, std::chrono::system_clock::now() - 1h));

    must(replace_file(file, "new"));

    EXPECT_FALSE(path_exists(abandoned));
    EXPECT_TRUE(path_exists(in_use) && path_exists(backup));
}

TEST_F(Files, AFileThatHoldsATokenBecomesItsOwnersAlone) {
    if (env_var("WINEHOMEDIR")) GTEST_SKIP() << "Wine has no permission bits";
    using std::filesystem::perms;
    // This is mode 0644; `owner_only` must bring it down to 0600 even though the file it replaces
    // was readable by all.
    constexpr perms kUsual = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    const auto replaced_with = [&](Readers readers) {
        put_file(file, "old");
        std::filesystem::permissions(file, kUsual);
        must(replace_file(file, "new", readers));
        return std::filesystem::status(file).permissions();
    };
    EXPECT_EQ(replaced_with(Readers::as_usual), kUsual);
    EXPECT_EQ(replaced_with(Readers::owner_only), perms::owner_read | perms::owner_write);
}

TEST_F(Files, AStartClearsAwayTheTemporariesOfAKilledWriteAtOnce) {
    const Path left = Path(file) += ".0badf00d.tarvel-tmp";
    const Path other = folder / "other.toml.0badf00d.tarvel-tmp";
    for (const Path& path : {left, other}) put_file(path, "token");
    // At an age of zero even a temporary made just now goes, so this suits only a moment when no
    // write to the file is under way. The one that belongs to "other.toml" stays.
    remove_abandoned_temporaries(file, 0s);
    EXPECT_FALSE(path_exists(left));
    EXPECT_TRUE(path_exists(other));
}

TEST_F(Files, AZeroByteNeverReachesAShorterPath) {
    put_file(folder / "kept" / "file", "x");
    // The length 10 counts "kept", the zero byte and "other"; without it the string would end
    // after "kept". A system call that stops at the zero would remove that folder, so the call has
    // to fail.
    EXPECT_FALSE(remove_tree(folder / std::string("kept\0other", 10)));
    EXPECT_TRUE(is_file(folder / "kept" / "file"));
}

TEST_F(Files, RemovingATreeNeverFollowsALink) {
    put_file(folder / "precious" / "file", "x");
    put_file(folder / "tree" / "deep" / "file", "x");
    if (!make_link(folder / "tree" / "link", folder / "precious")) GTEST_SKIP() << "no links here";

    // The empty last part adds a separator, and on POSIX a path like "link/" leads through the
    // link to its target. The link itself must go, which lets the next line make it again.
    EXPECT_TRUE(must(remove_tree(folder / "tree" / "link" / "")));
    must(create_folder_link(folder / "tree" / "link", folder / "precious"));
    EXPECT_TRUE(must(remove_tree(folder / "tree")));

    // False means that nothing was there to remove, which is no error.
    EXPECT_FALSE(must(remove_tree(folder / "tree")));
    EXPECT_TRUE(is_file(folder / "precious" / "file"));
}

TEST_F(Files, LongPathsWork) {
    // Two names of 150 letters go past the 260 characters of a classic Windows path, while each
    // stays within the usual 255 for one name.
    const Path deep = folder / std::string(150, 'a') / std::string(150, 'b') / "file";
    put_file(deep, "one");
    must(append_to_file(deep, " two"));
    EXPECT_EQ(file_content(deep), "one two");
}

}  // namespace
}  // namespace tarvel
