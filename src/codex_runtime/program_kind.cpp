#include "codex_runtime/program_kind.h"

#include <optional>
#include <string>

#include "host/resource_folder.h"
#include "platform/files.h"
#include "platform/process.h"

// A Windows program starts with a DOS header whose last field, at 0x3c, is the position of the "PE\0\0" signature. The
// optional header follows 20 bytes of file header after it, and names the subsystem at its offset 68, the same for 32
// and 64 bits.

namespace tarvel {
namespace {

constexpr std::size_t kSignaturePosition = 0x3c;
constexpr std::size_t kSubsystemPosition = 4 + 20 + 68;
constexpr unsigned kDesktopSubsystem = 2;
constexpr unsigned kConsoleSubsystem = 3;

unsigned little_endian(std::string_view bytes, std::size_t position, std::size_t size) {
    unsigned number = 0;
    for (std::size_t byte = size; byte-- > 0;)
        number = number << 8 | static_cast<unsigned char>(bytes[position + byte]);
    return number;
}

ProgramKind kind_of_subsystem(unsigned subsystem) {
    if (subsystem == kDesktopSubsystem) return ProgramKind::desktop;
    if (subsystem == kConsoleSubsystem) return ProgramKind::console;
    return ProgramKind::unknown;
}

// On Windows our own agent is a console program like any other; on other systems it is known by its place.
bool is_shipped_agent(const Path& path) {
    const auto agent = host::sidecar_path("codex");
    if (!agent) return false;
    const auto real_agent = real_path(*agent);
    return real_agent && real_path(path) == *real_agent;
}

}  // namespace

ProgramKind program_kind(const Path& path) {
    const auto file = FileReader::open(path).value_or(std::nullopt);
    if (!file) return ProgramKind::unknown;
    const std::string dos = file->read_range(0, kSignaturePosition + 4).value_or("");
    // Where the system starts such a script itself, no header tells a console program from the others.
    if (dos.starts_with("#!") && starts_scripts()) return ProgramKind::desktop;
    if (dos.size() < kSignaturePosition + 4 || !dos.starts_with("MZ")) return ProgramKind::unknown;
    const unsigned signature = little_endian(dos, kSignaturePosition, 4);
    const std::string header = file->read_range(signature, kSubsystemPosition + 2).value_or("");
    if (header.size() < kSubsystemPosition + 2 || !header.starts_with(std::string_view("PE\0\0", 4))) {
        return ProgramKind::unknown;
    }
    return kind_of_subsystem(little_endian(header, kSubsystemPosition, 2));
}

bool is_desktop_program(const Path& path) {
    return program_kind(path) == ProgramKind::desktop && !is_shipped_agent(path);
}

bool runs_desktop_app(const ProcessPath& process) {
    return !process.path.empty() && is_desktop_program(process.path);
}

}  // namespace tarvel
