#include "app/autostart.h"

#include <gtest/gtest.h>

#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

class Autostart : public testing::Test {
protected:
    void SetUp() override { must(set_autolaunch(false)); }

    void first_run_as_installed_copy(std::string_view preference) {
        put_file(notes / "autostart_pref", preference);
        profile.set_env("TARVEL_732_ACCEPTANCE", "true");
        profile.set_env("TARVEL_732_AUTOSTART_GUARD", "disabled");
        apply_first_run_autostart();
        EXPECT_EQ(file_content(notes / "first_run_done"), "1");
    }

    TestProfile profile;
    const Path notes = profile.home() / ".tarvel";
};

TEST_F(Autostart, TheFirstRunTurnsItOnOnce) {
    first_run_as_installed_copy("");
    EXPECT_TRUE(must(autolaunch_is_enabled()));

    must(set_autolaunch(false));
    EXPECT_EQ(file_content(notes / "autostart_pref"), "off");
    first_run_as_installed_copy("");
    EXPECT_FALSE(must(autolaunch_is_enabled()));
}

TEST_F(Autostart, TheFirstRunRespectsAnEarlierNo) {
    first_run_as_installed_copy("off\n");
    EXPECT_FALSE(must(autolaunch_is_enabled()));
}

TEST_F(Autostart, ADeveloperBuildIsKnownByWholeFolderNames) {
    EXPECT_TRUE(is_developer_build(R"(C:\src\Builds\bin\tarvel.exe)"));
    EXPECT_TRUE(is_developer_build(R"(C:\src/TARGET\release/tarvel.exe)"));
    EXPECT_FALSE(is_developer_build(R"(C:\target-release\rebuilds\tarvel.exe)"));
}

}  // namespace
}  // namespace tarvel
