#include "host/update/leftovers.h"

#include <thread>

#include "host/application.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/replace_file.h"

namespace tarvel::host {
namespace {

using namespace std::chrono_literals;

/// The installer marks each folder that it makes beside the programs with this file, and holds the file open while it
/// works there, so that a folder whose mark can be deleted is no longer any installation's.
constexpr std::string_view kInstallationMark = ".tarvel-setup";
constexpr int kInstallerTries = 30;
constexpr auto kInstallerPause = 2s;
constexpr auto kDownloadAge = 1min;

/// Earlier versions wrote every installer under the prefix alone.
std::string installer_prefix() {
    return fmt::format("{}-update", context().name);
}

const std::string& own_installer_name() {
    static const std::string name = fmt::format("{}-{}.exe", installer_prefix(), random_hex(8));
    return name;
}

/// An installer, or the temporary file of one whose download the program's end cut short, that was written before
/// `started`. This run's own, and its download, may be under way, and so may those of another copy, such as the one
/// that an installer starts again when it cannot replace the programs.
bool is_earlier_installer(const FolderEntry& entry, WallTime started) {
    const std::string name = path_text(entry.path.filename());
    const bool installer_or_download = name.ends_with(".exe") || name.ends_with(kTemporarySuffix);
    if (entry.kind != FileKind::file || !name.starts_with(installer_prefix()) || !installer_or_download ||
        name.starts_with(own_installer_name())) {
        return false;
    }
    const auto info = file_info(entry.path);
    if (!info || !*info) return false;
    // A download that has just been written may be being checked.
    const bool fresh_download =
        name.ends_with(kTemporarySuffix) && (*info)->modified > std::chrono::system_clock::now() - kDownloadAge;
    return (*info)->modified < started && !fresh_download;
}

/// Answers whether none is left. One that still runs cannot be deleted.
bool remove_installers(WallTime started) {
    const auto folder = private_temp_dir();
    if (!folder) return true;
    const auto entries = list_folder(*folder);
    if (!entries) return true;
    bool removed_all = true;
    for (const FolderEntry& entry : *entries) {
        if (is_earlier_installer(entry, started) && !remove_path(entry.path)) removed_all = false;
    }
    return removed_all;
}

void remove_abandoned_installation_folders() {
    const auto program = executable_path();
    if (!program) return;
    const auto entries = list_folder(program->parent_path());
    if (!entries) return;
    for (const FolderEntry& entry : *entries) {
        const Path mark = entry.path / kInstallationMark;
        if (entry.kind == FileKind::folder && is_file(mark) && remove_path(mark)) std::ignore = remove_tree(entry.path);
    }
}

}  // namespace

Result<Path> installer_path() {
    const Path folder = TRY(private_temp_dir());
    return folder / own_installer_name();
}

void remove_update_leftovers() {
    remove_abandoned_installation_folders();
    const WallTime started = std::chrono::system_clock::now();
    for (int tries = 1; !remove_installers(started) && tries < kInstallerTries; ++tries) {
        std::this_thread::sleep_for(kInstallerPause);
    }
}

}  // namespace tarvel::host
