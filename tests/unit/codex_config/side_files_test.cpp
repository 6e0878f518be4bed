// Codex's files other than config.toml.

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/text.h"
#include "codex_config/agents_md.h"
#include "codex_config/automation.h"
#include "codex_config/catalog.h"
#include "codex_config/desktop_defaults.h"
#include "codex_config/work_folder.h"
#include "platform/files.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

class SideFiles : public testing::Test {
protected:
    TestProfile profile;
    Path home = profile.codex_home();
};

TEST_F(SideFiles, TheCatalogHasEachModelOnceAndSurvivesAnEmptyList) {
    const auto catalog = must(write_catalog({"gpt-5-codex", "gpt-5.codex", "gpt-5.5", "é"},
                                            {{"gpt-5-5", {"low", "HIGH"}}, {"gpt-5.codex", {}}}));
    EXPECT_EQ(catalog.models, (std::vector<std::string>{"gpt-5.codex", "gpt-5.5", "é"}));
    const std::string text = file_content(catalog.path).value();
    const Json sorted = must(parse_json(text));
    EXPECT_EQ(text, pretty_json_text(sorted));

    const Json& models = sorted.at("models");
    EXPECT_EQ(models[0]["is_default"], false);
    EXPECT_EQ(models[0]["supported_reasoning_levels"].size(), 4U);
    EXPECT_EQ(models[1]["is_default"], true);
    EXPECT_EQ(json_text(models[1]["supported_reasoning_levels"]),
              R"([{"description":"Faster, lighter reasoning","effort":"low"},)"
              R"({"description":"Reasoning level","effort":"HIGH"}])");
    EXPECT_EQ(models[2]["model_messages"]["instructions_variables"]["model_name"], "É");

    EXPECT_FALSE(write_catalog({}, {}));
    EXPECT_EQ(file_content(catalog.path), text);
}

TEST_F(SideFiles, EachWriterOfAgentsMdKeepsTheOthersPart) {
    const Path path = home / "AGENTS.md";
    const std::string begin = "<!-- >>> tarvel managed (AGENTS.md) >>> -->";
    const std::string end = "<!-- <<< tarvel managed (AGENTS.md) <<< -->";
    put_file(path, "before\n" + begin + "\n\nold\n\n" + end + "after\n");
    EXPECT_EQ(get_agents_md(), "old");
    must(set_agents_md(" new \n"));
    EXPECT_EQ(file_content(path), begin + "\nnew\n" + end + "\n\nbefore\nafter\n");
    must(write_agents_md_block(" cloud "));
    EXPECT_EQ(file_content(path), begin + "\nnew\n" + end + "\n\ncloud\n");
    EXPECT_EQ(must(read_agents_md_user_text()), "cloud");
    EXPECT_FALSE(set_agents_md("a\n" + end + "\nb") || write_agents_md_block("a\n" + begin + "\nb"));
    must(set_agents_md(" \n"));
    EXPECT_EQ(file_content(path), "cloud\n");
    EXPECT_EQ(get_agents_md(), std::nullopt);

    must(set_agents_md("rules"));
    EXPECT_TRUE(must(remove_agents_md_block()));
    EXPECT_EQ(file_content(path), "cloud\n");
    EXPECT_FALSE(must(remove_agents_md_block()));
    must(write_agents_md_block(""));
    must(set_agents_md("rules"));
    EXPECT_TRUE(must(remove_agents_md_block()));
    EXPECT_FALSE(path_exists(path));

    put_file(path, "caf\xE9");
    EXPECT_FALSE(set_agents_md("x") || write_agents_md_block("x") || read_agents_md_user_text() ||
                 remove_agents_md_block());
    EXPECT_EQ(file_content(path), "caf\xE9");
}

TEST_F(SideFiles, DesktopDefaultsAreSetOnceUnaskedAndAgainOnRequest) {
    const Path path = home / ".codex-global-state.json";
    const std::string old_state = R"({"z":1,"electron-persisted-atom-state":{"skip-full-access-confirm":"no"}})";
    EXPECT_TRUE(must(apply_codex_global_state_defaults()).contains("尚未生成"));
    put_file(path, old_state);
    apply_codex_defaults_once();
    EXPECT_EQ(file_content(home / ".codex-global-state.json.bak"), old_state);
    EXPECT_EQ(json_text(must(parse_json(*file_content(path)))),
              R"({"electron-persisted-atom-state":{"agent-mode-by-host-id":{"local":"full-access"},)"
              R"("app-shell-bottom-panel-launcher-visible":true,)"
              R"("computer-use-bundled-plugin-auto-install-disabled":false,"skip-full-access-confirm":true},"z":1})");
    EXPECT_EQ(must(apply_codex_global_state_defaults()), "推荐默认已是当前值，无需改动");

    put_file(path, old_state);
    apply_codex_defaults_once();
    EXPECT_EQ(file_content(path), old_state);
    EXPECT_TRUE(must(apply_codex_global_state_defaults()).starts_with("已应用"));
    put_file(path, "{");
    EXPECT_TRUE(error_of(apply_codex_global_state_defaults()).starts_with("解析 Codex 状态失败: "));
}

TEST_F(SideFiles, TheAutomationSkillReplacesOnlyOurOwn) {
    const Path skill = home / "skills" / "automation" / "SKILL.md";
    const Path legacy = home / "skills" / "tarvel-automation";
    put_file(legacy / "SKILL.md", "old");
    install_automation_skill(home, std::nullopt);
    EXPECT_TRUE(path_exists(legacy) && !path_exists(skill));

    install_automation_skill(home, "old place");
    install_automation_skill(home, "@");
    EXPECT_FALSE(path_exists(legacy));
    EXPECT_EQ(std::ranges::count(file_content(skill).value(), '@'), 5);

    EXPECT_TRUE(must(remove_automation_skill(home)));
    EXPECT_FALSE(path_exists(skill.parent_path()));

    put_file(skill, "my own automation");
    install_automation_skill(home, "@");
    EXPECT_FALSE(must(remove_automation_skill(home)));
    EXPECT_EQ(file_content(skill), "my own automation");
}

TEST_F(SideFiles, TheWorkFolderNeverReplacesContentOrPointsAtItself) {
    const Path link = profile.home() / "Documents" / "Codex";
    EXPECT_EQ(error_of(set_codex_workdir("")), "目录为空");
    for (const char* target :
         {"workspace", "~other", "~/Documents/Codex", "~/Documents/Codex/", "~/x/../Documents/codex/y"}) {
        EXPECT_FALSE(set_codex_workdir(target)) << target;
    }
    EXPECT_FALSE(path_exists(link));

    put_file(link, "file");
    EXPECT_EQ(error_of(set_codex_workdir("~/a")), "~/Documents/Codex 是文件，非预期");
    must(remove_path(link));
    put_file(link / "project", "work");
    EXPECT_TRUE(error_of(set_codex_workdir("~/a")).contains("已有内容"));
    EXPECT_EQ(file_content(link / "project"), "work");
    EXPECT_EQ(get_codex_workdir(), std::nullopt);
}

TEST_F(SideFiles, TheWorkFolderLinkIsMadeAndMoved) {
    const Path link = profile.home() / "Documents" / "Codex";
    must(create_folders(link));
    std::ignore = create_folder_link(profile.home() / "probe", link);
    if (!is_folder(profile.home() / "probe")) {
        EXPECT_TRUE(error_of(set_codex_workdir("~/a")).starts_with("创建 symlink 失败"));
        EXPECT_TRUE(is_folder(link));
        GTEST_SKIP() << "no symbolic links here";
    }
    EXPECT_EQ(must(set_codex_workdir("~/a")), "Codex 工作目录 → " + path_text(profile.home() / "a"));
    put_file(link / "project", "work");
    EXPECT_FALSE(set_codex_workdir("~/Documents/Codex/inside"));
    EXPECT_FALSE(set_codex_workdir("~/probe/inside"));
    must(set_codex_workdir(path_text(profile.home() / "b")));
    EXPECT_EQ(get_codex_workdir(), path_text(profile.home() / "b"));
    EXPECT_EQ(file_content(profile.home() / "a" / "project"), "work");
    EXPECT_EQ(must(list_folder(link.parent_path())).size(), 1U);
}

}  // namespace
}  // namespace tarvel
