#include "codex_runtime/program_kind.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/process.h"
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

TEST(ProgramKind, KnowsAProgramByItsHeadersAndNothingElse) {
    const TestProfile profile;
    const std::string console = program_headers(3);
    const struct {
        const char* name;
        std::optional<std::string> bytes;
        ProgramKind kind;
    } cases[] = {
        {"agent.exe", console, ProgramKind::console},
        {"far-signature.exe", program_headers(3, 0xf0), ProgramKind::console},
        {"desktop.exe", program_headers(2), ProgramKind::desktop},
        {"driver.exe", program_headers(1), ProgramKind::unknown},
        {"codex.cmd", "@ECHO off\r\nGOTO start\r\n:find_dp0\r\nSET dp0=%~dp0\r\n", ProgramKind::unknown},
        {"notes.exe", "Codex\n", ProgramKind::unknown},
        {"empty.exe", "", ProgramKind::unknown},
        {"cut-short.exe", console.substr(0, 0x80 + 80), ProgramKind::unknown},
        {"no-signature.exe", std::string(console).replace(0x80, 2, "NE"), ProgramKind::unknown},
        {"missing.exe", std::nullopt, ProgramKind::unknown},
        // A system that starts scripts tells none of its programs apart by their headers.
        {"script.exe", "#!/bin/sh\nexec codex \"$@\"\n",
         starts_scripts() ? ProgramKind::desktop : ProgramKind::unknown},
    };
    for (const auto& program : cases) {
        const Path path = profile.home() / program.name;
        if (program.bytes) put_file(path, *program.bytes);
        EXPECT_EQ(program_kind(path), program.kind) << program.name;
        EXPECT_EQ(is_desktop_program(path), program.kind == ProgramKind::desktop) << program.name;
        EXPECT_EQ(runs_desktop_app({.pid = "7", .path = path_text(path)}), program.kind == ProgramKind::desktop)
            << program.name;
    }
    EXPECT_FALSE(runs_desktop_app({.pid = "7", .path = ""}));
}

}  // namespace
}  // namespace tarvel
