#include "activity/startup_log.h"

#include <gtest/gtest.h>

#include "base/json_read.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

class StartupLog : public testing::Test {
protected:
    Json only_entry() const { return must(parse_json(file_content(log).value())); }

    TestProfile profile;
    const Path log = profile.codex_home() / "tarvel-webview-startup.jsonl";
};

TEST_F(StartupLog, NoTextOfThePageReachesTheFile) {
    record_webview_boot_stage("token=secret", "login");
    EXPECT_EQ(file_content(log), std::nullopt);

    record_webview_boot_stage(" script-error ", "TypeError: token=secret");
    EXPECT_EQ(only_entry()["stage"], "script-error");
    EXPECT_EQ(only_entry()["detail"], nullptr);
}

TEST_F(StartupLog, StartsAfreshAt64KiB) {
    put_file(log, std::string(65535, ' '));
    record_webview_boot_stage("dom-ready");
    EXPECT_GT(file_content(log).value().size(), 65536U);

    record_webview_boot_stage("ui-ready", " login ");
    EXPECT_EQ(only_entry()["detail"], "login");
}

}  // namespace
}  // namespace tarvel
