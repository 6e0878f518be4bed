#include "history/memories.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "base/json.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

class Memories : public testing::Test {
protected:
    void create_database(const char* statements) {
        put_file(path, "");
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.string().c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, statements, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
    }

    TestProfile profile;
    Path path = profile.codex_home() / "memories_1.sqlite";
};

TEST_F(Memories, AreListedNewestFirstWithoutMistypedRows) {
    create_database(R"(
        CREATE TABLE stage1_outputs (thread_id, rollout_summary, raw_memory, usage_count, generated_at);
        INSERT INTO stage1_outputs VALUES
            ('old', NULL, NULL, NULL, 1), (NULL, '', '', 0, 2), ('real', '', '', 1.5, 3), ('new', '摘要', 'raw', 7, 4);
    )");
    const auto before = file_content(path);
    EXPECT_EQ(json_text(must(codex_memories())),
              R"([{"thread_id":"new","summary":"摘要","raw":"raw","usage_count":7,"generated_at":4},)"
              R"({"thread_id":"old","summary":"","raw":"","usage_count":0,"generated_at":1}])");
    EXPECT_EQ(file_content(path), before);
}

TEST_F(Memories, AreEmptyWithoutADatabaseAndAnErrorWithAnother) {
    EXPECT_TRUE(must(codex_memories()).empty());
    create_database("CREATE TABLE other (x)");
    EXPECT_EQ(error_of(codex_memories()), "prepare 失败: no such table: stage1_outputs");
    put_file(path, std::string(200, 'x'));
    EXPECT_EQ(error_of(codex_memories()), "prepare 失败: file is not a database");
}

}  // namespace
}  // namespace tarvel
