#include "history/migration.h"

#include <thread>

#include "history/rollout_files.h"
#include "unit/history/rollouts.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

const std::string kForeign = R"({"payload":{"model_provider":"openai"}})"
                             "\n";
const std::string kMigrated = R"({"payload":{"model_provider":"tarvel"}})"
                              "\n";

class Migration : public WithRollouts {
protected:
    static std::size_t migrate() { return migrate_rollouts_to_managed_provider({"allowed", "default"}, "default"); }
};

TEST_F(Migration, RewritesOnlyTheProviderAndModelsThatAreNotOffered) {
    const std::string untouched =
        "{ \"z\": 1.50, \"a\": \"\xE4\xB8\n"
        R"({"payload":{"model_provider":null, "model":"old"}})"
        "\n"
        R"({"payload":{"model_provider": "tarvel","model":"old"}})"
        "\n";
    const Path path = put_rollout(
        "a", R"({"type":"x", "payload":{"model_provider":"openai","model":"old"}})"
             "\r\n" +
                 untouched +
                 R"({"payload":{"model_provider":"tarvel","turn_context":{"model":"allowed","model_provider":"x"}}})");
    const WallTime modified = must(file_info(path))->modified;

    EXPECT_EQ(migrate(), 1);
    EXPECT_EQ(
        file_content(path),
        R"({"payload":{"model":"default","model_provider":"tarvel"},"type":"x"})"
        "\n" +
            untouched +
            R"({"payload":{"model_provider":"tarvel","turn_context":{"model":"allowed","model_provider":"tarvel"}}})"
            "\n");
    EXPECT_EQ(must(file_info(path))->modified, modified);
    EXPECT_EQ(must(list_folder(path.parent_path())).size(), 1);
    EXPECT_EQ(migrate(), 0);
}

TEST_F(Migration, TakesOnlyQuietRolloutsThatNameAnotherProviderEarly) {
    const Path old = put_rollout("old", std::string(19, '\n') + kForeign, 301s);
    put_rollout("late", std::string(20, '\n') + kForeign);
    put_rollout("live", kForeign, 240s);
    put_rollout("future", kForeign, -1h);

    EXPECT_EQ(migrate(), 1);
    EXPECT_EQ(file_content(old), std::string(19, '\n') + kMigrated);
}

TEST_F(Migration, LeavesAHomeThatWeDoNotManageAlone) {
    const Path path = put_rollout("a", kForeign);
    profile.set_env("CODEX_HOME", path_text(profile.home() / "elsewhere"));
    EXPECT_EQ(migrate(), 0);
    EXPECT_EQ(file_content(path), kForeign);
}

TEST_F(Migration, KeepsWhatCodexAppendsMeanwhile) {
    std::string text = kForeign;
    for (int i = 0; i < 300; ++i) text += std::string(100'000, 'x') + '\n';
    const Path path = put_rollout("a", text);

    // The temporary file shows that the old content has been read.
    std::jthread codex([&](const std::stop_token& stop) {
        while (!stop.stop_requested() && must(list_folder(path.parent_path())).size() < 2) std::this_thread::yield();
        must(append_to_file(path, "appended\n"));
    });
    migrate();
    codex = {};
    EXPECT_TRUE(file_content(path)->ends_with("x\nappended\n"));
}

using RolloutFiles = WithRollouts;

TEST_F(RolloutFiles, AreFoundByNameAtAnyDepth) {
    const Path deep = put_rollout("a", "");
    for (const char* name : {"rollout-b.JSONL", "other.jsonl", "rollout-c.jsonl.tmp"}) put_file(sessions / name, "");
    EXPECT_EQ(collect_rollout_files(), std::vector{deep});
    EXPECT_EQ(collect_session_files().size(), 2);
}

TEST_F(RolloutFiles, AreFoundOnceThroughLinksAndCycles) {
    const Path inside = put_rollout("a", "");
    put_file(profile.home() / "archive" / "rollout-b.jsonl", "");
    std::ignore = create_folder_link(inside.parent_path() / "up", sessions);
    std::ignore = create_folder_link(sessions / "linked", profile.home() / "archive");
    if (!is_folder(sessions / "linked")) GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(collect_rollout_files(), (std::vector{inside, sessions / "linked" / "rollout-b.jsonl"}));
}

}  // namespace
}  // namespace tarvel
