#include "codex_runtime/program_kind.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

/// The headers of a Windows program, as far as its subsystem: the signature's position at 0x3c, the signature at 0x80,
/// and the subsystem at 0x80 + 4 + 20 + 68.
std::string program_headers(std::uint16_t subsystem, std::size_t signature = 0x80) {
    std::string bytes(signature + 4 + 20 + 70, '\0');
    bytes.replace(0, 2, "MZ");
    bytes[0x3c] = static_cast<char>(signature);
    bytes.replace(signature, 4, std::string_view("PE\0\0", 4));
    bytes[signature + 92] = static_cast<char>(subsystem);
    bytes[signature + 93] = static_cast<char>(subsystem >> 8);
    return bytes;
}

TEST(ProgramKind, TellsAConsoleProgramFromADesktopAppByItsHeaders) {
    const TestProfile profile;
    const std::string console = program_headers(3);
    const struct {
        const char* name;
        std::string bytes;
        bool console;
    } cases[] = {
        {"agent.exe", console, true},
        {"desktop.exe", program_headers(2), false},
        {"script.exe", "#!/bin/sh\nexec codex \"$@\"\n", false},
        {"cut-short.exe", console.substr(0, 0x80 + 80), false},
        {"no-signature.exe", std::string(console).replace(0x80, 2, "NE"), false},
        {"far-signature.exe", program_headers(3, 0xf0), true},
    };
    for (const auto& program : cases) {
        put_file(profile.home() / program.name, program.bytes);
        EXPECT_EQ(is_console_program(profile.home() / program.name), program.console) << program.name;
    }
    EXPECT_FALSE(is_console_program(profile.home() / "missing.exe"));
}

}  // namespace
}  // namespace tarvel
