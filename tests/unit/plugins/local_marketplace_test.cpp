#include "plugins/local_marketplace.h"

#include <gtest/gtest.h>

#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

TEST(LocalMarketplace, HoldsOnlyRealPluginsWithSafeNames) {
    const TestProfile profile;
    const Path root = profile.codex_home() / ".tmp" / "plugins";
    const Path manifest = root / ".agents/plugins/marketplace.json";
    put_file(manifest, R"({"name":"openai-curated"})");
    put_file(root / "plugins/unfinished/README.md", "");
    put_file(root / "plugins/a] [b/.codex-plugin/plugin.json", "{}");
    EXPECT_FALSE(read_local_plugin_marketplace());

    put_file(root / "plugins/b/.codex-plugin/plugin.json", "{}");
    put_file(root / "plugins/a/.codex-plugin/plugin.json", "{}");
    const LocalMarketplace found = read_local_plugin_marketplace().value();
    EXPECT_EQ(found.name, "openai-curated");
    EXPECT_EQ(found.root, root);
    EXPECT_EQ(found.plugins, (std::vector<std::string>{"a", "b"}));

    for (const char* text : {R"({"name":"x]\n[mcp_servers.evil"})", R"({"name":7})", "{"}) {
        put_file(manifest, text);
        EXPECT_FALSE(read_local_plugin_marketplace()) << text;
    }
}

}  // namespace
}  // namespace tarvel
