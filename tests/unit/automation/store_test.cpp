#include <gtest/gtest.h>

#include "automation/ops.h"
#include "automation/storage.h"
#include "automation/table.h"
#include "platform/files.h"
#include "platform/sqlite.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel::automation {
namespace {

ZonedTime utc(std::int64_t unix_ms) {
    return {unix_ms, [](std::chrono::sys_seconds) { return std::chrono::seconds(0); }};
}

class Store : public testing::Test {
protected:
    static Input task(std::string id) {
        return {.ID = std::move(id), .Name = "n", .Prompt = "p", .RRule = "FREQ=HOURLY", .ProjectID = "P"};
    }
    Database connect() const { return must(Database::open(database, Database::Access::read_write_create)); }
    SqlRow only_row(const char* sql) const { return must(connect().run(sql)).at(0); }
    Path file_of(std::string_view id) const { return home / "automations" / id / "automation.toml"; }

    TestProfile profile;
    const Path home = profile.codex_home();
    const Path database = home / "sqlite" / "codex-dev.db";
};

TEST_F(Store, CreateWritesTheRowAndTheFile) {
    const Input in{.ID = "晨报",
                   .Name = "\"早\"\x1B\x7F",
                   .Prompt = "one\n\ttwo\xFF",
                   .RRule = "freq=daily",
                   .Model = "m",
                   .Cwds = {"", R"(C:\a&b)"}};
    must(Create(home, in, utc(1000)));

    EXPECT_EQ(file_content(file_of("晨报")), R"(version = 1
id = "晨报"
kind = "cron"
name = "\"早\"\u001B\u007F"
prompt = "one\n\ttwo�"
status = "ACTIVE"
rrule = "freq=daily"
model = "m"
execution_environment = "local"
target = { type = "project", project_id = "C:\\a&b" }
cwds = ["", "C:\\a&b"]
created_at = 1000
updated_at = 1000
)");
    EXPECT_EQ(only_row("SELECT next_run_at, cwds, reasoning_effort, project_id FROM automations"),
              (SqlRow{86'400'000, R"(["","C:\\a\u0026b"])", {}, R"(C:\a&b)"}));
}

TEST_F(Store, AProjectAutomationNeedsAFolderThatIsNotEmpty) {
    Input in = task("a");
    in.ProjectID = "";
    in.Cwds = {""};
    EXPECT_TRUE(error_of(Create(home, in, utc(0))).starts_with("create: project automation 必须指定"));
    EXPECT_FALSE(path_exists(home));
}

TEST_F(Store, UpdateChangesOnlyWhatIsGivenAndKeepsWhatIsTheApps) {
    must(Create(home, task("a"), utc(0)));
    must(connect().run("UPDATE automations SET status='PAUSED', last_run_at=7"));
    const auto row = [&] {
        return only_row("SELECT name, status, cwds, next_run_at, last_run_at, created_at, updated_at FROM automations");
    };

    must(Update(home, {.ID = "a", .Name = "new", .RRule = "FREQ=HOURLY"}, utc(60'000)));
    EXPECT_EQ(row(), (SqlRow{"new", "PAUSED", R"(["P"])", 3'600'000, 7, 0, 60'000}));

    EXPECT_FALSE(Update(home, {.ID = "a", .Name = "lost", .RRule = "nonsense"}, utc(0)));
    must(Update(home, {.ID = "a", .RRule = "FREQ=MINUTELY"}, utc(120'000)));
    EXPECT_EQ(row(), (SqlRow{"new", "PAUSED", R"(["P"])", 180'000, 7, 0, 120'000}));
    EXPECT_EQ(error_of(Update(home, {.ID = "b"}, utc(0))), R"(automation "b" not found)");
}

TEST_F(Store, AnIdThatNamesAnotherFolderTouchesNothing) {
    must(Create(home, task("a"), utc(0)));
    // On Windows "TARVEL~1" can be the short name of another automation's folder.
    const std::vector<std::string> refused{".",
                                           "..",
                                           {"..\0", 3},
                                           "a/..",
                                           "..\\a",
                                           "c:",
                                           "a.",
                                           "a ",
                                           "a\n",
                                           "NUL",
                                           "con.txt",
                                           "Com1",
                                           "lpt²",
                                           "TARVEL~1",
                                           "t~12.d",
                                           "a~b~3",
                                           "a<b",
                                           "a>b",
                                           "\"a\"",
                                           "a|b",
                                           "a?",
                                           "*",
                                           std::string(256, 'a')};
    for (const std::string& id : refused) {
        EXPECT_TRUE(error_of(Delete(home, id)).starts_with("invalid automation id")) << id;
        EXPECT_TRUE(error_of(Create(home, task(id), utc(0))).starts_with("invalid automation id")) << id;
    }
    EXPECT_EQ(must(List(home)).size(), 1U);
    EXPECT_TRUE(is_file(file_of("a")));
    for (const std::string& id : std::vector<std::string>{"common.console", "a~", "a~b", "~", std::string(255, 'a')}) {
        EXPECT_TRUE(check_id(id)) << id;
    }
}

TEST_F(Store, ACreateWhoseFileCannotBeWrittenLeavesNoRow) {
    must(Create(home, task("a"), utc(0)));
    put_file(home / "automations" / "b", "somebody's file where the folder would go");
    EXPECT_TRUE(error_of(Create(home, task("b"), utc(0))).starts_with("mkdir automation dir: "));
    EXPECT_EQ(file_content(home / "automations" / "b"), "somebody's file where the folder would go");

    // An update keeps its row, which was there before.
    must(remove_path(file_of("a")));
    must(create_folders(file_of("a") / "in the way"));
    EXPECT_TRUE(error_of(Update(home, {.ID = "a", .Name = "new"}, utc(1))).starts_with("write automation.toml: "));
    const auto rows = must(List(home));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].Name, "new");
}

TEST_F(Store, AnIdInAnotherCaseCannotTakeOverTheFolder) {
    must(Create(home, task("Äb"), utc(0)));
    put_file(file_of("äB"), "one folder on Windows");

    EXPECT_FALSE(Create(home, task("äB"), utc(0)));
    EXPECT_FALSE(must(Delete(home, "äB")));

    EXPECT_EQ(file_content(file_of("äB")), "one folder on Windows");
    EXPECT_TRUE(must(Delete(home, "Äb")));
    EXPECT_FALSE(path_exists(file_of("Äb").parent_path()));
}

TEST_F(Store, ALockedOrCorruptDatabaseIsAnErrorThatLosesNothing) {
    must(Create(home, task("a"), utc(0)));
    const auto file = file_content(file_of("a"));
    {
        Database codex_app = connect();
        must(codex_app.run("BEGIN IMMEDIATE"));
        EXPECT_EQ(error_of(Update(home, {.ID = "a", .Name = "x"}, utc(1))), "upsert automation: database is locked");
        EXPECT_EQ(error_of(Delete(home, "a")), "delete row: database is locked");
    }
    put_file(database, "this is no database, but it is somebody's");
    EXPECT_EQ(error_of(List(home)), "query automations: file is not a database");
    EXPECT_EQ(error_of(Create(home, task("a"), utc(1))), "ensure table: file is not a database");

    EXPECT_EQ(file_content(database), "this is no database, but it is somebody's");
    EXPECT_EQ(file_content(file_of("a")), file);
}

}  // namespace
}  // namespace tarvel::automation
