/*
 * Changes files and folders through Win32 calls and reports failures as a Result. Removing,
 * renaming and flushing a copy run inside patiently, which tries again while another program has
 * the file open. A new file goes through NewFile::create, then write, then flush, and these steps
 * work on one handle that copies of the NewFile object share.
 */
#include <cstring>
#include <thread>

#include "platform/files.h"
#include "platform/windows/open_file.h"
#include "platform/windows/permissions.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

/// Virus scanners and indexers open a new file for a moment, and nothing can be renamed or deleted meanwhile.
template <class Call>
Result<void> patiently(Call call) {
    const Stopwatch stopwatch;
    // The call runs at least once and must leave its error in GetLastError. The two errors below
    // are retried every ten milliseconds and another one ends the wait at once, so a lasting
    // denial of access takes about a second to be reported.
    while (!call()) {
        const DWORD error = GetLastError();
        const bool may_pass = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (!may_pass || stopwatch.elapsed() > 1s) return system_failure(error);
        std::this_thread::sleep_for(10ms);
    }
    return {};
}

/// Unlike `MoveFileEx`, this also replaces a file that is being read. Only NTFS has it.
bool rename_over_open_file(const std::wstring& from, const std::wstring& to) {
    constexpr auto kRenameWithFlags = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);  // Newer than our headers.
    constexpr DWORD kReplaceAsPosixDoes = 0x1 | 0x2;
    // A rename by handle needs DELETE access. Because of the reparse point flag, a symbolic link
    // is renamed itself and not the file it leads to.
    const OwnedHandle file(open_shared(from, DELETE, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
    const std::size_t name_bytes = to.size() * sizeof(wchar_t);
    // The buffer starts zeroed, so the request's RootDirectory stays null and the name is not read
    // relative to a folder handle. The length is in bytes without a final zero: a name of 10
    // characters gives 20.
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
    // The flags stand at the start, in the place of the older request's single switch.
    std::memcpy(buffer.data(), &kReplaceAsPosixDoes, sizeof kReplaceAsPosixDoes);
    reinterpret_cast<FILE_RENAME_INFO*>(buffer.data())->FileNameLength = name_bytes;
    std::memcpy(buffer.data() + offsetof(FILE_RENAME_INFO, FileName), to.data(), name_bytes);
    return file && SetFileInformationByHandle(file.get(), kRenameWithFlags, buffer.data(), buffer.size());
}

// Windows refuses to delete a read-only file or to open it for writing. Failures are ignored here,
// because the caller's next step then fails and reports its own error.
void make_writable(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return;
    SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

}  // namespace

Result<void> append_to_file(const Path& path, std::string_view bytes) {
    const OwnedHandle file = TRY(open_file(path, FILE_APPEND_DATA, OPEN_ALWAYS));
    return file.write_all(bytes);
}

Result<void> create_folders(const Path& folder) {
    if (folder.empty() || is_folder(folder)) return {};
    const std::wstring name = TRY(system_path(folder));
    // The recursion ends at a folder that exists, an empty path or a bare root. For `C:\a\b\c`
    // where only `C:\a` exists, it makes `b` on the way back, then `c`.
    if (folder.has_relative_path()) TRY(create_folders(folder.parent_path()));
    const auto created = outcome(CreateDirectoryW(name.c_str(), nullptr));
    // Another thread may have been quicker.
    return created || is_folder(folder) ? Result<void>() : created;
}

Result<bool> remove_path(const Path& path) {
    const std::wstring name = TRY(system_path(path));
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // A path that is missing at this first look is no failure: the answer is false, for nothing to
    // remove.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (means_missing(GetLastError())) return false;
        return system_failure();
    }
    make_writable(name);
    const auto remove = attributes & FILE_ATTRIBUTE_DIRECTORY ? RemoveDirectoryW : DeleteFileW;
    // A file that somebody else deletes while we wait counts as removed, and the answer is still
    // true. RemoveDirectoryW takes only empty folders, so the contents must go first.
    TRY(patiently([&] { return remove(name.c_str()) || means_missing(GetLastError()); }));
    return true;
}

Result<void> rename_path(const Path& from, const Path& to) {
    const std::wstring old_name = TRY(system_path(from));
    const std::wstring new_name = TRY(system_path(to));
    // Each round tries the replacing rename first and falls back to MoveFileExW, whose error is
    // the one that patiently sees. Without MOVEFILE_COPY_ALLOWED, a file is not moved to another
    // volume.
    return patiently([&] {
        return rename_over_open_file(old_name, new_name) ||
               MoveFileExW(old_name.c_str(), new_name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    });
}

Result<void> set_modified_time(const Path& path, WallTime modified) {
    const OwnedHandle file = TRY(open_file(path, FILE_WRITE_ATTRIBUTES));
    // Rounds down to whole ticks, also for times before 1970, and shifts them to the epoch of
    // FILETIME. The count is then split into halves of 32 bits: 0x100000005 becomes low 5 and high
    // 1.
    const auto ticks = (std::chrono::floor<FileTicks>(modified.time_since_epoch()) + kTicksBefore1970).count();
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return outcome(SetFileTime(file.get(), nullptr, nullptr, &time));
}

struct NewFile::Handle {
    OwnedHandle file;
};

Result<NewFile> NewFile::create(const Path& path, const Path& model, Readers readers) {
    const std::wstring name = TRY(system_path(path));
    // The model's permissions are read even when owner_only replaces them, so a failure to read
    // them fails the creation too.
    auto permissions = TRY(permissions_of(model));
    if (readers == Readers::owner_only) permissions = TRY(owner_only_permissions());

    // Given at creation, so that there is no moment in which others could open the file.
    SECURITY_ATTRIBUTES security{sizeof security, permissions ? permissions->data() : nullptr, FALSE};
    // CREATE_NEW fails if the name is taken, so an existing file is never overwritten. With a
    // share mode of 0 nobody else can open the file until the handle is closed.
    OwnedHandle file =
        TRY(owned(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
    return NewFile(std::make_shared<Handle>(Handle{std::move(file)}));
}

Result<void> NewFile::write(std::string_view bytes) {
    return handle_->file.write_all(bytes);
}

Result<void> NewFile::flush() {
    return outcome(FlushFileBuffers(handle_->file.get()));
}

Result<void> copy_to_new_file(const Path& from, const Path& to) {
    const std::wstring source = TRY(system_path(from));
    const std::wstring copy = TRY(system_path(to));
    // TRUE makes the copy fail when the target exists. CopyFileW also carries over the read-only
    // attribute, which must be cleared before the copy can be opened for writing and flushed.
    TRY(outcome(CopyFileW(source.c_str(), copy.c_str(), TRUE)));
    make_writable(copy);
    return patiently([&] {
        const OwnedHandle file(open_shared(copy, GENERIC_WRITE));
        return file && FlushFileBuffers(file.get());
    });
}

}  // namespace tarvel
