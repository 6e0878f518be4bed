#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/process.h"
#include "platform/windows/win32.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

constexpr UINT kChineseCodePage = 936;
constexpr std::string_view kPath = "C:\\Users\\张三\\AppData\\Roaming\\npm\\codex.cmd\r\n";
// The same path as `where` prints it on a Windows in Chinese.
constexpr std::string_view kChinesePath = "C:\\Users\\\xD5\xC5\xC8\xFD\\AppData\\Roaming\\npm\\codex.cmd\r\n";

/// This program plays `where` when it is its own child.
[[maybe_unused]] const bool played_where = [] {
    if (!env_var("PLAY_WHERE")) return false;
    prepare_standard_streams();
    std::cout << kChinesePath << std::flush;
    std::_Exit(0);
}();

TEST(ConsoleText, TakesOutputThatIsNotUtf8InTheConsolesCodePage) {
    const Launch where{.program = must(executable_path()), .env = {{"PLAY_WHERE", "1"}}};
    EXPECT_EQ(console_text_in(must(run_to_end(where)).output, kChineseCodePage), kPath);
    EXPECT_EQ(console_text_in(kPath, kChineseCodePage), kPath);
}

}  // namespace
}  // namespace tarvel
