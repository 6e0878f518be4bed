#include "codex_config/marlpad.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "codex_config/catalog.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

std::string manifest(std::string_view version) {
    return json_text({{"version", version}});
}

/// An archive of three other bytes, then the manifest.
std::string archive(std::string_view version, std::string_view offset = "3") {
    const Json entry{{"size", manifest(version).size()}, {"offset", offset}};
    const std::string index = json_text({{"files", {{"package.json", entry}}}});
    std::string bytes;
    for (const std::size_t number : {std::size_t{4}, index.size() + 8, index.size() + 4, index.size()}) {
        bytes += {static_cast<char>(number), 0, 0, 0};
    }
    return bytes + index + "xyz" + manifest(version);
}

class Marlpad : public testing::Test {
protected:
    Marlpad() {
        profile.set_env("APPDATA", path_text(profile.home() / "roaming"));
        profile.set_env("LOCALAPPDATA", path_text(profile.home() / "local"));
        must(write_catalog({"first", "gpt-5.5"}, {}));
    }

    static void configure() { configure_marlpad("codex.exe"); }

    TestProfile profile;
    Path resources = profile.home() / "local/Programs/Marlpad/resources";
    Path settings = profile.home() / "roaming/Marlpad/ai-settings.json";
};

TEST_F(Marlpad, IsPointedAtCodexAndKeepsItsOtherSettings) {
    configure();
    EXPECT_EQ(file_content(settings), std::nullopt);

    put_file(resources / "app.asar", archive("0.9.0-beta.2"));
    put_file(settings, R"({"theme":"dark","providers":{"other":{"apiKey":"k"},"codex":{"apiKey":"k","x":1}}})");
    configure();
    const std::string expected =
        R"({"gskToolsEnabled":false,"provider":"codex","providers":{"codex":{"apiKey":"",)"
        R"("cliPath":"codex.exe","model":"gpt-5.5","x":1},"other":{"apiKey":"k"}},"theme":"dark"})";
    EXPECT_EQ(file_content(settings), pretty_json_text(must(parse_json(expected))) + "\n");

    put_file(settings, expected);
    configure();
    EXPECT_EQ(file_content(settings), expected);
}

TEST_F(Marlpad, SettingsOfAnUnknownShapeStay) {
    put_file(resources / "app/package.json", manifest("0.9.0"));
    for (const char* text : {"{", "[]", R"({"providers":null})", R"({"providers":{"codex":1}})"}) {
        put_file(settings, text);
        configure();
        EXPECT_EQ(file_content(settings), text);
    }
}

TEST_F(Marlpad, AnotherVersionIsLeftAloneAndADamagedArchiveIsPassedOver) {
    put_file(resources / "app/package.json", manifest("0.9.0"));
    const std::string sound = archive("0.9.1");
    put_file(resources / "app.asar", sound);
    configure();
    EXPECT_EQ(file_content(settings), std::nullopt);

    for (const std::string& damaged : {"\5" + sound.substr(1), sound.substr(0, sound.size() - 1), sound.substr(0, 9),
                                       archive("0.9.1", "18446744073709551615")}) {
        put_file(resources / "app.asar", damaged);
        put_file(settings, "{}");
        configure();
        EXPECT_NE(file_content(settings), "{}");
    }
}

}  // namespace
}  // namespace tarvel
