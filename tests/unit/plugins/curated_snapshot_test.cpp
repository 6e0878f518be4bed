#include "plugins/curated_snapshot.h"

#include <future>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "plugins/layout.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

std::string catalog(std::string_view plugins) {
    return fmt::format(R"({{"name":"tarvel-curated", "extra":1, "plugins":[{}]}})", plugins);
}

TEST(CuratedSnapshot, StoresEachTextOnceAndUnchanged) {
    const TestProfile profile;
    const std::string document = catalog(R"({"name":"b"},{"name":"B"})");
    const auto snapshot = must(write_curated_snapshot(document));

    EXPECT_EQ(snapshot.dir, profile.codex_home() / ".tmp" / "tarvel-curated-snapshots" / "b5deb823b802f2fa-75");
    EXPECT_EQ(snapshot.plugin_names, (std::set<std::string>{"B", "b"}));
    EXPECT_EQ(must(write_curated_snapshot(document)).dir, snapshot.dir);
    EXPECT_NE(must(write_curated_snapshot(document + ' ')).dir, snapshot.dir);
    EXPECT_EQ(file_content(snapshot.dir / ".agents/plugins/marketplace.json"), document);
}

TEST(CuratedSnapshot, RefusesABadCatalogAndWritesNothing) {
    const TestProfile profile;
    const std::pair<std::string, std::string_view> cases[] = {
        {"<html>", "marketplace JSON 无效: "},
        {std::string(100'000, '['), "marketplace JSON 无效: "},
        {"[]", "marketplace 必须是 JSON object"},
        {R"({"name":"Tarvel-Curated","plugins":[]})", "marketplace name 必须是 tarvel-curated"},
        {R"({"name":"tarvel-curated","plugins":{}})", "marketplace plugins 必须是数组"},
        {catalog(R"("a")"), "marketplace plugin 缺少 name"},
        {catalog(R"({"name":""})"), "marketplace plugin name 无效: "},
        {catalog(R"({"name":"../a"})"), "marketplace plugin name 无效: ../a"},
        {catalog(R"({"name":"a\"]\n[mcp_servers.x"})"), "marketplace plugin name 无效: a\"]"},
        {catalog(R"({"name":"a"},{"name":"a"},7)"), "marketplace plugin name 重复: a"},
    };
    for (const auto& [document, error] : cases) {
        EXPECT_EQ(error_of(write_curated_snapshot(document)).substr(0, error.size()), error);
    }
    EXPECT_FALSE(path_exists(profile.codex_home()));
}

TEST(CuratedSnapshot, NeverOverwritesWhatStandsInItsPlace) {
    const TestProfile profile;
    const Path dir = must(write_curated_snapshot(catalog(""))).dir;
    const auto store_again = [&] { return error_of(write_curated_snapshot(catalog(""))); };

    put_file(marketplace_manifest(dir), "edited");
    EXPECT_EQ(store_again(), "curated snapshot digest collision");
    EXPECT_EQ(file_content(marketplace_manifest(dir)), "edited");

    must(remove_path(marketplace_manifest(dir)));
    EXPECT_TRUE(store_again().starts_with("curated snapshot 原子落盘失败: "));
    EXPECT_EQ(must(list_folder(dir.parent_path())).size(), 1U);
}

TEST(CuratedSnapshot, WritersSideBySideAllGetTheOneFolder) {
    const TestProfile profile;
    std::vector<std::future<Result<CuratedSnapshot>>> writers(8);
    for (auto& writer : writers) {
        writer = std::async(std::launch::async, write_curated_snapshot, catalog(""));
    }

    std::set<Path> dirs;
    for (auto& writer : writers) dirs.insert(must(writer.get()).dir);
    ASSERT_EQ(dirs.size(), 1U);
    EXPECT_EQ(must(list_folder(dirs.begin()->parent_path())).size(), 1U);
}

}  // namespace
}  // namespace tarvel
