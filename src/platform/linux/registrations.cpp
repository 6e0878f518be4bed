/*
 * Registers the program with the desktop through files in the user's own folders: a handler for a
 * URL scheme and an entry started at sign-in. Both are desktop entries made by
 * `write_desktop_entry`, which records the path of the running executable, so they must be written
 * again if the program moves. The scheme handler is also named in the user's list of default
 * applications.
 */
#include "platform/registrations.h"

#include "base/text.h"
#include "platform/environment.h"
#include "platform/linux/variables.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

/// Escaped twice, as desktop entries want it: once as an argument and once as a value.
std::string quoted_for_exec(const Path& program) {
    // Backslashes go first, or those added below would be escaped again. One backslash becomes
    // four, and "$" becomes two backslashes and "$". Percent signs are doubled because a single
    // one starts a field code such as "%u".
    std::string text = replace_all(path_text(program), "\\", R"(\\\\)");
    for (const std::string_view special : {"\"", "`", "$"}) {
        text = replace_all(text, special, fmt::format(R"(\\{})", special));
    }
    return fmt::format("\"{}\"", replace_all(text, "%", "%%"));
}

Result<void> write_desktop_entry(const Path& file, std::string_view argument, std::string_view more_lines) {
    const Path program = TRY(executable_path());
    TRY(create_folders(file.parent_path()));
    return replace_file(file, fmt::format("[Desktop Entry]\nType=Application\nName={}\nExec={} {}\n{}",
                                          path_text(file.stem()), quoted_for_exec(program), argument, more_lines));
}

/// Edits the user's list ourselves: `xdg-mime` would hold up every start by a tenth of a second.
Result<void> set_default_application(std::string_view type, std::string_view entry) {
    constexpr std::string_view kHeader = "[Default Applications]\n";
    const Path config = TRY(xdg_dir("XDG_CONFIG_HOME", ".config"));
    const Path list = config / "mimeapps.list";
    const auto old_text = TRY(read_text_file(list));
    std::string text = old_text.value_or("");
    const std::string line = fmt::format("{}={}\n", type, entry);
    // Already registered, so the file is not rewritten at every start.
    if (text.contains(line)) return {};
    // Ensures that the search below finds the heading. The new line goes right under it, above
    // older ones, and other contents stay.
    if (!text.contains(kHeader)) text.insert(0, kHeader);
    text.insert(text.find(kHeader) + kHeader.size(), line);
    TRY(create_folders(config));
    return replace_file(list, text);
}

Result<Path> autostart_entry(std::string_view name) {
    const Path config = TRY(xdg_dir("XDG_CONFIG_HOME", ".config"));
    return config / "autostart" / fmt::format("{}.desktop", name);
}

}  // namespace

Result<void> register_url_scheme(std::string_view scheme) {
    const Path data = TRY(local_data_dir());
    const std::string entry = fmt::format("{}-handler.desktop", scheme);
    const std::string type = fmt::format("x-scheme-handler/{}", scheme);
    // For the scheme "demo" this writes "demo-handler.desktop" with the type
    // "x-scheme-handler/demo". The entry comes before the list, so the list does not name a file
    // that could not be written.
    TRY(write_desktop_entry(data / "applications" / entry, "%u", fmt::format("NoDisplay=true\nMimeType={};\n", type)));
    return set_default_application(type, entry);
}

Result<void> enable_start_at_sign_in(std::string_view name, std::string_view argument) {
    const Path entry = TRY(autostart_entry(name));
    return write_desktop_entry(entry, argument, "");
}

Result<void> disable_start_at_sign_in(std::string_view name) {
    const Path entry = TRY(autostart_entry(name));
    // An entry that is already gone is a success too.
    TRY(remove_path(entry));
    return {};
}

Result<bool> starts_at_sign_in(std::string_view name) {
    const Path entry = TRY(autostart_entry(name));
    const auto text = TRY(read_text_file(entry));
    // An entry can be switched off by a "Hidden=true" line without being deleted, so its existence
    // alone is not enough.
    return text && !is_one_of("Hidden=true", split_lines(*text));
}

}  // namespace tarvel
