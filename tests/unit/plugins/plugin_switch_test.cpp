#include "plugins/plugin_switch.h"

#include <gtest/gtest.h>

#include "activity/activity_log.h"
#include "platform/files.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

class PluginSwitch : public testing::Test {
protected:
    TestProfile profile;
    Path config = profile.codex_home() / "config.toml";
    Path list = profile.codex_home() / "tarvel-disabled-plugins.json";
};

TEST_F(PluginSwitch, ListsADisabledPluginOnceAndCreatesNoConfig) {
    for (const char* plugin : {"b@m", "a@m", "b@m"}) must(set_plugin_enabled(plugin, false));
    EXPECT_EQ(file_content(list), "[\n  \"b@m\",\n  \"a@m\"\n]");
    EXPECT_FALSE(path_exists(config));

    put_file(list, R"(["b@m", "a@m", "b@m"])");
    must(set_plugin_enabled("b@m", true));
    EXPECT_EQ(read_disabled_plugins(), std::vector<std::string>{"a@m"});
    EXPECT_EQ(read_activity_tail(1).at(0).summary, "启用插件 · b@m");
}

TEST_F(PluginSwitch, ChangesOnlyTheEnabledKeyOfThatPlugin) {
    constexpr std::string_view kText = R"([plugins."b@m"]
enabled = true
[plugins.'a@m'] # mine
enabled_tools = [
  "x",
]
note = """
enabled = true
"""
{}
[plugins."a@m".mcp_servers.s]
enabled = true)";
    put_file(config, fmt::format(kText, "  enabled=true") + "\r\n");
    must(set_plugin_enabled("a@m", false));
    EXPECT_EQ(file_content(config), fmt::format(kText, "enabled = false") + "\r\n");
}

TEST_F(PluginSwitch, AListThatCannotBeReadStaysAsItIs) {
    const std::string config_text = "[plugins.\"a@m\"]\nenabled = true\n";
    put_file(config, config_text);
    for (const char* text : {"[\"b@m\", \"\xff\"]", R"(["b@m",)"}) {
        put_file(list, text);
        EXPECT_FALSE(set_plugin_enabled("a@m", false));
        EXPECT_EQ(file_content(list), text);
        EXPECT_TRUE(read_disabled_plugins().empty());
    }
    EXPECT_EQ(file_content(config), config_text);
    EXPECT_TRUE(read_activity_tail(1).empty());
}

TEST_F(PluginSwitch, AConfigThatCannotBeReadLeavesTheListAsItWas) {
    put_file(config, "# \xff");
    EXPECT_FALSE(set_plugin_enabled("a@m", false));
    EXPECT_FALSE(path_exists(list));

    put_file(list, R"(["a@m"])");
    EXPECT_FALSE(set_plugin_enabled("a@m", true));
    EXPECT_EQ(file_content(list), R"(["a@m"])");
    EXPECT_EQ(file_content(config), "# \xff");
    EXPECT_TRUE(read_activity_tail(1).empty());
}

}  // namespace
}  // namespace tarvel
