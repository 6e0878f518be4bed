/*
 * Builds the file helpers that need no system calls of their own on the primitives that the header
 * declares. The three yes-or-no checks share one lookup that drops errors, while the functions
 * that read, write and remove pass every error on. Both read loops accept short reads and take a
 * read of zero bytes as the end of the file.
 */
#include "platform/files.h"

namespace tarvel {
namespace {

std::optional<FileKind> kind_of(const Path& path) {
    // An error and a missing file both end as nullopt here, which equals no kind, so each check
    // answers false.
    const auto info = file_info(path).value_or(std::nullopt);
    return info ? std::optional(info->kind) : std::nullopt;
}

}  // namespace

bool path_exists(const Path& path) {
    return kind_of(path).has_value();
}

bool is_file(const Path& path) {
    return kind_of(path) == FileKind::file;
}

bool is_folder(const Path& path) {
    return kind_of(path) == FileKind::folder;
}

Result<std::string> FileReader::read_range(std::uint64_t offset, std::size_t count) const {
    std::string bytes(count, '\0');
    for (std::size_t filled = 0; filled < bytes.size();) {
        const std::size_t arrived = TRY(read_at(offset + filled, std::span(bytes).subspan(filled)));
        filled += arrived;
        // Shrinking the buffer to what arrived also ends the loop: 5 bytes asked from offset 8 of
        // a 10-byte file give 2.
        if (arrived == 0) bytes.resize(filled);
    }
    return bytes;
}

Result<std::optional<std::string>> read_file(const Path& path) {
    const auto file = TRY(FileReader::open(path));
    if (!file) return std::nullopt;
    const auto expected_size = TRY(file->size());
    // The size is only a hint, since the file may grow meanwhile.
    std::string bytes(expected_size + 1, '\0');
    // The spare byte lets an unchanged file end without growing the buffer: for 10 bytes, the
    // first read can fill 10 of 11, and the next finds the end.
    for (std::size_t filled = 0;;) {
        const std::size_t count = TRY(file->read_at(filled, std::span(bytes).subspan(filled)));
        filled += count;
        if (count == 0) {
            bytes.resize(filled);
            return bytes;
        }
        // A full buffer must grow, since a read into no space would return 0 and pass for the end.
        if (filled == bytes.size()) bytes.resize(filled * 2);
    }
}

Result<std::optional<std::string>> read_text_file(const Path& path) {
    auto bytes = TRY(read_file(path));
    if (bytes && !is_valid_utf8(*bytes)) return fail(kInvalidUtf8Text);
    return bytes;
}

Result<void> write_new_file(const Path& path, std::string_view bytes, const Path& model, Readers readers) {
    NewFile file = TRY(NewFile::create(path, model, readers));
    TRY(file.write(bytes));
    return file.flush();
}

Result<bool> remove_tree(const Path& path) {
    // With a separator at its end, the name of a link would stand for what the link leads to.
    const Path top = path.has_filename() ? path : path.parent_path();
    // The link itself is looked at, so a link to a folder is removed without touching the folder's
    // content.
    const auto info = TRY(link_info(top));
    if (info && info->kind == FileKind::folder) {
        const auto entries = TRY(list_folder(top));
        for (const FolderEntry& entry : entries) TRY(remove_tree(entry.path));
    }
    return remove_path(top);
}

}  // namespace tarvel
