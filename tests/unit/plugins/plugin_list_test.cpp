#include "plugins/plugin_list.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(PluginList, TakesTheRowsWithAValidIdAndOrdersThemById) {
    const std::string output =
        "Marketplace `m`\n"
        "/home/me@work/.agents/plugins/marketplace.json more\n"
        "PLUGIN  STATUS  VERSION\n"
        "  b@m  installed, enabled  1.0.0\r\n"
        "a@z\u3000installed, disabled\n"
        "a@m\tnot installed\n"
        "a-b@m (installed, enabled)\n"
        "ends@here\n"
        "no@ marketplace\n"
        "two words@m installed, enabled\n" +
        std::string(129, 'x') + "@m installed, enabled\n";

    std::vector<std::pair<std::string, bool>> rows;
    for (const PluginEntry& entry : parse_plugin_list(output)) rows.emplace_back(entry.id(), entry.enabled);
    EXPECT_EQ(rows, (decltype(rows){{"a-b@m", true}, {"a@m", false}, {"a@z", false}, {"b@m", true}}));
}

}  // namespace
}  // namespace tarvel
