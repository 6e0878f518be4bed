/*
 * Gives the page file operations as thin covers over the platform's calls, whose errors are passed
 * on. Copying runs as a background command, the others as plain ones.
 */
#include "host/background_command.h"
#include "host/plugin.h"
#include "platform/replace_file.h"

namespace tarvel::host {
namespace {

Result<void> copy_file(std::string_view from, std::string_view to) {
    // The target goes first here, while the command takes the source first.
    return replace_with_copy(to, from);
}

Result<bool> exists(std::string_view path) {
    // A look-up that fails is an error; one that works but finds nothing answers `false`.
    const auto info = TRY(file_info(path));
    return info.has_value();
}

Result<void> make_folder(std::string_view path) {
    return create_folders(path);
}

Result<std::string> read_text(std::string_view path) {
    auto text = TRY(read_text_file(path));
    // Unlike in `exists`, a missing file is an error here. The test is for a value, not for its
    // length, so an empty text still succeeds.
    if (!text) return fail("no such file: {}", path);
    return *std::move(text);
}

Result<void> write_text(std::string_view path, std::string_view contents) {
    return replace_file(path, contents);
}

}  // namespace

Plugin file_system_plugin() {
    return {.commands = {
                // The page copies programs of hundreds of megabytes.
                background_command<copy_file>("plugin:fs|copy_file", "from", "to"),
                command<exists>("plugin:fs|exists", "path"),
                command<make_folder>("plugin:fs|mkdir", "path"),
                command<read_text>("plugin:fs|read_text_file", "path"),
                command<write_text>("plugin:fs|write_text_file", "path", "contents"),
            }};
}

}  // namespace tarvel::host
