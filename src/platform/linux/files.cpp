/*
 * Implements file access on POSIX calls and `std::filesystem`, turning failures into `Result`
 * values. Paths go through `check` before they are used, and lookups mostly report a missing file
 * as an empty value or false rather than as an error. `FileReader` and `NewFile` keep an open
 * descriptor in a shared handle, so their copies work on the same open file.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <tuple>

#include "platform/linux/descriptor.h"

namespace tarvel {
namespace {

namespace fs = std::filesystem;

// Includes the set-user, set-group and sticky bits besides the usual nine.
constexpr mode_t kPermissionBits = 07777;

/// The system would cut the path short at a zero byte, and so reach another file.
Result<void> check(const Path& path) {
    if (path.native().contains('\0')) return system_failure(EINVAL);
    return {};
}

// ENOTDIR means that a parent in the path is no folder, so nothing can exist below it.
bool means_missing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::file;
    if (S_ISDIR(mode)) return FileKind::folder;
    return S_ISLNK(mode) ? FileKind::link : FileKind::other;
}

/// From the listing itself, so that it costs no system call.
FileKind kind_of(const fs::directory_entry& entry) {
    std::error_code ignored;
    // Asked first, because the other two questions follow links and would describe the target.
    if (entry.is_symlink(ignored)) return FileKind::link;
    if (entry.is_directory(ignored)) return FileKind::folder;
    return entry.is_regular_file(ignored) ? FileKind::file : FileKind::other;
}

// With flags of 0 a link is followed, so a dangling one counts as missing. With
// AT_SYMLINK_NOFOLLOW the link itself is described.
Result<std::optional<FileInfo>> info_of(const Path& path, int flags) {
    TRY(check(path));
    struct stat status{};
    if (::fstatat(AT_FDCWD, path.c_str(), &status, flags) != 0) {
        if (means_missing(errno)) return std::nullopt;
        return system_failure();
    }
    const auto modified =
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return FileInfo{kind_of(status.st_mode), static_cast<std::uint64_t>(status.st_size), WallTime(modified)};
}

// The descriptor is closed in programs we start. `mode` matters only when the file is created, and
// the process's umask still narrows it.
Result<Descriptor> open_file(const Path& path, int flags, mode_t mode = 0666) {
    TRY(check(path));
    Descriptor file(uninterrupted([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); }));
    if (!file) return system_failure();
    return file;
}

// For calls that return 0 on success. Must directly follow the call, since the failure is read
// from `errno`.
Result<void> outcome(int returned) {
    if (returned != 0) return system_failure();
    return {};
}

/// A disk that fills up during an append keeps part of it, which the next append would run on from, as one torn
/// line. A file that has grown by more than this append could is left alone: someone else has appended since.
void take_back_partial_append(const Descriptor& file, off_t start, std::size_t count) {
    struct stat now{};
    if (::fstat(file.get(), &now) != 0) return;
    // With a start of 100 and 50 bytes to add, a size of 120 is cut back to 100, while 150 or more
    // is left alone.
    if (now.st_size > start && now.st_size < start + static_cast<off_t>(count))
        std::ignore = ::ftruncate(file.get(), start);
}

// The operation reports through the error code it is given, and its path counts only if that stays
// clear.
template <class Operation>
Result<Path> path_from(const Path& path, Operation operation) {
    TRY(check(path));
    std::error_code error;
    Path result = operation(error);
    if (error) return system_failure(error.value());
    return result;
}

}  // namespace

Result<std::optional<FileInfo>> file_info(const Path& path) {
    return info_of(path, 0);
}

Result<std::optional<FileInfo>> link_info(const Path& path) {
    return info_of(path, AT_SYMLINK_NOFOLLOW);
}

// A missing folder gives an empty list. Any other failure, even halfway through, discards the
// entries found so far.
Result<std::vector<FolderEntry>> list_folder(const Path& folder) {
    TRY(check(folder));
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::end(entry); entry.increment(error)) {
        entries.push_back({entry->path(), kind_of(*entry)});
    }
    if (error && error.value() != ENOENT) return system_failure(error.value());
    return entries;
}

struct FileReader::Handle {
    Descriptor file;
};

Result<std::optional<FileReader>> FileReader::open(const Path& path) {
    TRY(check(path));
    // Without O_NONBLOCK, a named pipe in the file's place would hold us for ever.
    Descriptor file(uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }));
    if (file) return FileReader(std::make_shared<Handle>(Handle{std::move(file)}));
    if (means_missing(errno)) return std::nullopt;
    return system_failure();
}

Result<std::uint64_t> FileReader::size() const {
    struct stat status{};
    TRY(outcome(::fstat(handle_->file.get(), &status)));
    return status.st_size;
}

// Reads at the given offset without moving the file's position, so copies of a reader do not
// disturb each other. The count can be smaller than the buffer, and 0 means the end of the file.
Result<std::size_t> FileReader::read_at(std::uint64_t offset, std::span<char> buffer) const {
    const ssize_t count = uninterrupted(
        [&] { return ::pread(handle_->file.get(), buffer.data(), buffer.size(), static_cast<off_t>(offset)); });
    if (count < 0) return system_failure();
    return count;
}

Result<void> append_to_file(const Path& path, std::string_view bytes) {
    const Descriptor file = TRY(open_file(path, O_WRONLY | O_CREAT | O_APPEND));
    struct stat start{};
    // The size is taken before writing, because it is what a failed append goes back to.
    TRY(outcome(::fstat(file.get(), &start)));
    auto written = file.write_all(bytes);
    if (!written) take_back_partial_append(file, start.st_size, bytes.size());
    return written;
}

Result<void> create_folders(const Path& folder) {
    TRY(check(folder));
    std::error_code error;
    // The parent of a bare file name is empty and needs no folder. Folders that exist already are
    // no error.
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) return system_failure(error.value());
    return {};
}

// Removes a file, a link itself or an empty folder, and fails on a folder with contents. False
// means there was nothing to remove.
Result<bool> remove_path(const Path& path) {
    TRY(check(path));
    if (std::remove(path.c_str()) == 0) return true;
    if (means_missing(errno)) return false;
    return system_failure();
}

// An existing file at `to` is replaced in one step.
Result<void> rename_path(const Path& from, const Path& to) {
    TRY(check(from));
    TRY(check(to));
    return outcome(std::rename(from.c_str(), to.c_str()));
}

Result<void> set_modified_time(const Path& path, WallTime modified) {
    TRY(check(path));
    // Rounds down, since the nanoseconds must not be negative: half a second before 1970 becomes
    // -1 second and 500,000,000 nanoseconds. UTIME_OMIT leaves the access time alone.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(modified);
    const std::array<timespec, 2> times{
        {{0, UTIME_OMIT}, {seconds.time_since_epoch().count(), std::chrono::nanoseconds(modified - seconds).count()}}};
    return outcome(::utimensat(AT_FDCWD, path.c_str(), times.data(), 0));
}

Result<Path> real_path(const Path& path) {
    return path_from(path, [&](std::error_code& error) { return fs::canonical(path, error); });
}

Result<Path> read_link(const Path& link) {
    return path_from(link, [&](std::error_code& error) { return fs::read_symlink(link, error); });
}

Result<void> create_folder_link(const Path& link, const Path& target) {
    TRY(check(link));
    TRY(check(target));
    return outcome(::symlink(target.c_str(), link.c_str()));
}

struct NewFile::Handle {
    Descriptor file;
};

// Fails if `path` exists. A model that cannot be examined counts as none.
Result<NewFile> NewFile::create(const Path& path, const Path& model, Readers readers) {
    struct stat old{};
    const bool has_model = ::stat(model.c_str(), &old) == 0;
    const bool owner_only = readers == Readers::owner_only;
    // With a model, the file starts out closed to others, so nobody can open it before its final
    // permissions are set.
    Descriptor file = TRY(open_file(path, O_WRONLY | O_CREAT | O_EXCL, has_model || owner_only ? 0600 : 0666));
    const mode_t group_and_others = owner_only ? 077 : 0;
    // Set afterwards because `fchmod` ignores the umask. A model of 0644 gives 0644, or 0600 for
    // the owner only.
    if (has_model) TRY(outcome(::fchmod(file.get(), old.st_mode & kPermissionBits & ~group_and_others)));
    return NewFile(std::make_shared<Handle>(Handle{std::move(file)}));
}

Result<void> NewFile::write(std::string_view bytes) {
    return handle_->file.write_all(bytes);
}

// Returns once the system has passed the contents on to the disk, so a rename after it does not
// expose a file without them.
Result<void> NewFile::flush() {
    return outcome(::fsync(handle_->file.get()));
}

Result<void> copy_to_new_file(const Path& from, const Path& to) {
    const Descriptor source = TRY(open_file(from, O_RDONLY));
    struct stat status{};
    TRY(outcome(::fstat(source.get(), &status)));
    // The new file must not exist yet. It takes over the nine usual permission bits, less the
    // umask.
    const Descriptor copy = TRY(open_file(to, O_WRONLY | O_CREAT | O_EXCL, status.st_mode & 0777));
    while (true) {
        // Each call moves at most 1 GiB and advances both files' positions, so the loop carries on
        // where the last call stopped. Zero means the end of the source.
        const ssize_t copied = uninterrupted([&] { return ::sendfile(copy.get(), source.get(), nullptr, 1 << 30); });
        if (copied < 0) return system_failure();
        if (copied == 0) return outcome(::fsync(copy.get()));
    }
}

}  // namespace tarvel
