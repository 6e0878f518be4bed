#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/result.h"
#include "platform/path.h"

// An error is the system's own text, as "Permission denied (os error 13)". "Missing" is never an error of a read and
// an error is never "missing": only a missing file may count as empty before a write. A path with a zero byte in it is
// an error. To change a file's content, see `platform/replace_file.h`.

namespace tarvel {

enum class FileKind { file, folder, link, other };  ///< A Windows junction is a link.

struct FileInfo {
    FileKind kind;
    std::uint64_t size;
    WallTime modified;

    bool operator==(const FileInfo&) const = default;
};

/// What `path` leads to, following links.
Result<std::optional<FileInfo>> file_info(const Path& path);

/// What stands at `path` itself.
Result<std::optional<FileInfo>> link_info(const Path& path);

/// These follow links, and answer false when they cannot tell.
bool path_exists(const Path& path);
bool is_file(const Path& path);
bool is_folder(const Path& path);

struct FolderEntry {
    Path path;
    FileKind kind;  ///< Of the entry itself: links are not followed.
};

/// In no particular order. A missing folder is empty.
Result<std::vector<FolderEntry>> list_folder(const Path& folder);

/// A file open for reading, which others may still write, rename and delete.
class FileReader {
public:
    static Result<std::optional<FileReader>> open(const Path& path);

    Result<std::uint64_t> size() const;

    /// Reads up to `buffer.size()` bytes from `offset` on, and answers how many: 0 only at the end of the file.
    Result<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) const;

    /// The `count` bytes from `offset` on, or as many as the file has.
    Result<std::string> read_range(std::uint64_t offset, std::size_t count) const;

private:
    struct Handle;
    explicit FileReader(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}

    std::shared_ptr<Handle> handle_;
};

/// The whole file, or nullopt when it is missing.
Result<std::optional<std::string>> read_file(const Path& path);

inline constexpr std::string_view kInvalidUtf8Text = "stream did not contain valid UTF-8";

/// Like `read_file`; content that is not UTF-8 is an error.
Result<std::optional<std::string>> read_text_file(const Path& path);

/// One write at the end of the file, which is created when missing. Appends of several threads do not mix.
Result<void> append_to_file(const Path& path, std::string_view bytes);

/// With all missing parents. An existing folder is fine.
Result<void> create_folders(const Path& folder);

/// Removes a file, a link (never what it leads to) or an empty folder. Answers whether there was one.
Result<bool> remove_path(const Path& path);

/// Like `remove_path`, for a folder with all that is in it. Never follows a link.
Result<bool> remove_tree(const Path& path);

/// In one step, over a file that stands at `to`.
Result<void> rename_path(const Path& from, const Path& to);

Result<void> set_modified_time(const Path& path, WallTime modified);

/// The absolute path of something that exists, with every link resolved.
Result<Path> real_path(const Path& path);

/// The target as the link spells it.
Result<Path> read_link(const Path& link);

Result<void> create_folder_link(const Path& link, const Path& target);

/// Who may read a file: `owner_only` for one that holds a token, whoever could read the file that it replaces.
enum class Readers { as_usual, owner_only };

/// A file that its maker writes from its start to its end, for content that comes in pieces. No one else may open it
/// meanwhile.
class NewFile {
public:
    /// Creates `path`, which must not exist. The file gets the permissions of `model` if that exists, and else the
    /// usual ones; with `owner_only`, only its owner may read or change it in either case.
    static Result<NewFile> create(const Path& path, const Path& model, Readers readers);

    Result<void> write(std::string_view bytes);

    /// Has all that was written on the disk.
    Result<void> flush();

private:
    struct Handle;
    explicit NewFile(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}

    std::shared_ptr<Handle> handle_;
};

/// The first half of `replace_file`: creates `path` as `NewFile::create` does, and has `bytes` on the disk before it
/// returns.
Result<void> write_new_file(const Path& path, std::string_view bytes, const Path& model, Readers readers);

/// The first half of `replace_with_copy`: `to` must not exist, and can be run if `from` can.
Result<void> copy_to_new_file(const Path& from, const Path& to);

}  // namespace tarvel
