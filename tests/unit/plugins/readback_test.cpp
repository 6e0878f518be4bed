#include "plugins/readback.h"

#include <gtest/gtest.h>

#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

TEST(PluginCache, LooksFiveLevelsDownForASkillAndSkipsInvalidNames) {
    const TestProfile profile;
    for (const char* file : {"m/shallow/1/2/3/4/5/SKILL.md", "m/deep/1/2/3/4/5/6/SKILL.md", "a/lower/skill.md",
                             "m/two words/SKILL.md", "two words/fine/SKILL.md", "m/a-file"}) {
        put_file(profile.codex_home() / "plugins" / "cache" / file, "");
    }

    std::vector<std::pair<std::string, bool>> found;
    for (const auto& plugin : list_cached_plugins(profile.codex_home()))
        found.emplace_back(plugin.id(), plugin.has_skill);
    EXPECT_EQ(found, (decltype(found){{"deep@m", false}, {"lower@a", false}, {"shallow@m", true}}));
}

TEST(Readback, GivesEachCachedCuratedPluginItsVerdict) {
    const std::string curated = "tarvel-curated";
    const std::set<std::string> names = {"works", "unlisted", "off", "no-skill", "muted", "work", "not-cached"};
    PluginInventory inventory{
        .listed = {{"unlisted", "other", true}, {"off", curated, false}},
        .cached = {{"no-skill", curated, false}, {"foreign", "other", true}},
        .skills = {{"a", R"(C:\me\plugins\cache\tarvel-curated\works\1\SKILL.md)", true},
                   {"b", "/me/plugins/cache/tarvel-curated/muted/1/SKILL.md", false}},
    };
    for (const char* name : {"works", "no-skill", "muted", "work", "dropped"}) {
        inventory.listed.push_back({name, curated, true});
    }
    for (const char* name : {"works", "unlisted", "off", "muted", "work", "dropped"}) {
        inventory.cached.push_back({name, curated, true});
    }

    std::vector<std::pair<std::string, std::string_view>> verdicts;
    for (const auto& [plugin, reason] : compare_curated_plugins(names, inventory))
        verdicts.emplace_back(plugin, reason);
    EXPECT_EQ(verdicts, (decltype(verdicts){{"dropped@tarvel-curated", "manifest_missing"},
                                            {"muted@tarvel-curated", "runtime_skill_missing"},
                                            {"unlisted@tarvel-curated", "plugin_list_missing"},
                                            {"work@tarvel-curated", "runtime_skill_missing"}}));
}

}  // namespace
}  // namespace tarvel
