/*
 * Starts real child processes and checks what reaches them and what comes back. The child is this
 * same program: `child_as` sets CHILD_ROLE, and a global initialiser sees it, plays the role and
 * exits before `main` could run any tests. Without the variable the program is the test run
 * itself.
 */
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/environment.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

/// This program is its own child, so that the same tests run on both systems.
[[maybe_unused]] const bool played_the_child = [] {
    const auto role = env_var("CHILD_ROLE");
    if (!role) return false;
    prepare_standard_streams();
    if (role == "echo") std::cout << join(program_arguments(), "|") << '|' << env_var("GREETING").value_or("unset");
    if (role == "cat") std::cout << std::cin.rdbuf();
    // One mebibyte is more than a pipe usually holds, so the child gets stuck unless the parent
    // reads while it waits.
    if (role == "flood") std::cerr << std::string(1 << 20, 'e');
    if (role == "hang") std::this_thread::sleep_for(1min);
    // `_Exit` does not flush streams, so the output would be lost without this. The code 7 is
    // unlikely to come from anything but a played role.
    std::cout.flush();
    std::_Exit(7);
}();

Launch child_as(std::string role, std::vector<std::string> args = {}) {
    // `env` holds changes to the inherited variables, not the whole set: a GREETING set in the
    // parent still arrives.
    return {.program = must(executable_path()), .args = std::move(args), .env = {{"CHILD_ROLE", std::move(role)}}};
}

TEST(Process, ArgumentsAndVariablesArriveAsTheyWereGiven) {
    TestProfile profile;
    profile.set_env("GREETING", "你好");
    // Empty arguments, spaces, quotes and backslashes before a quote or at the end are what goes
    // wrong when Windows arguments are joined into one command line.
    const std::vector<std::string> args{"", "a b", R"(q"uote)", R"(back\)", R"(b s\\" x\)", "%PATH% & $HOME", "中文😀"};
    Launch launch = child_as("echo", args);

    const ProcessOutput ran = must(run_to_end(launch));
    EXPECT_EQ(ran.output, join(args, "|") + "|你好");
    EXPECT_EQ(ran.status.code, 7);

    // No value removes the variable for the child, though the parent still has it.
    launch.env["GREETING"] = std::nullopt;
    EXPECT_TRUE(must(run_to_end(launch)).output.ends_with("|unset"));
}

// That is how npm installs Codex.
TEST(Process, ABatchFileGetsItsArgumentsWithoutRunningThem) {
    if (executable_name("x") != "x.exe") GTEST_SKIP() << "only Windows has batch files";
    TestProfile profile;
    const Path batch = profile.home() / "a b" / "codex.cmd";
    // `%*` passes the arguments on, so they go through the command interpreter before the child
    // prints them.
    put_file(batch, "@\"%PROGRAM%\" %*\r\n");
    profile.set_env("PROGRAM", path_text(must(executable_path())));
    Launch launch = child_as("echo", {"plain", "a b", "x&exit", "中文"});
    launch.program = batch;
    EXPECT_EQ(must(run_to_end(launch)).output, "plain|a b|x&exit|中文|unset");

    // `cmd.exe` expands `%PATH%` even between quotes, so such arguments must be refused rather
    // than arrive changed.
    for (const char* unsafe : {"\"&exit", "%PATH%", "two\nlines"}) {
        launch.args = {unsafe};
        EXPECT_FALSE(run_to_end(launch)) << unsafe;
    }
}

TEST(Process, NeitherAFloodNorAHangHoldsTheCaller) {
    EXPECT_EQ(must(run_to_end(child_as("flood"))).errors.size(), 1U << 20);
    EXPECT_TRUE(error_of(run_to_end(child_as("hang"), 200ms)).ends_with("did not end within 200 ms"));
    EXPECT_FALSE(run_to_end({.program = "no-such-program"}));
}

TEST(Process, AChildSeesItsInputEndThoughAnotherWasStartedSince) {
    Child cat = must(Child::start(child_as("cat"), {.input = true, .output = true}));
    // If this child inherited the writing end of cat's input, closing it below would not end that
    // input, and cat would never finish.
    Child other = must(Child::start(child_as("hang"), {.input = true}));

    must(cat.write("line\r\n"));
    cat.close_input();

    EXPECT_EQ(cat.read(Child::Stream::output, 20s), "line\r\n");
    EXPECT_TRUE(cat.wait(20s));
    // A wait of zero only asks: no status while the child runs, and one at once after `kill`.
    EXPECT_FALSE(other.wait(0ms));
    other.kill();
    EXPECT_FALSE(other.wait(0ms).value().success());
    EXPECT_FALSE(other.write("too late"));
}

}  // namespace
}  // namespace tarvel
