#include <algorithm>

#include "platform/files.h"
#include "platform/windows/open_file.h"

namespace tarvel {
namespace {

using Search = std::unique_ptr<void, decltype(&FindClose)>;

Search start_search(const std::wstring& pattern, WIN32_FIND_DATAW& first) {
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &first, FindExSearchNameMatch, nullptr, 0);
    return {search == INVALID_HANDLE_VALUE ? nullptr : search, &FindClose};
}

FileKind plain_kind(DWORD attributes) {
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::folder : FileKind::file;
}

/// Not every reparse point is a link: a file that a cloud drive keeps is one too. One that hides its tag might be.
FileKind kind_of(const WIN32_FIND_DATAW& entry) {
    const bool names_another = IsReparseTagNameSurrogate(entry.dwReserved0) || entry.dwReserved0 == 0;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && names_another) return FileKind::link;
    return plain_kind(entry.dwFileAttributes);
}

WallTime wall_time(FILETIME time) {
    using std::chrono::duration_cast;
    const FileTicks ticks(std::int64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime);
    constexpr auto kLimit = duration_cast<FileTicks>(WallTime::duration::max());
    return WallTime(duration_cast<WallTime::duration>(std::clamp(ticks - kTicksBefore1970, -kLimit, kLimit)));
}

template <class Record>
FileInfo info_from(const Record& record) {
    return {plain_kind(record.dwFileAttributes), std::uint64_t{record.nFileSizeHigh} << 32 | record.nFileSizeLow,
            wall_time(record.ftLastWriteTime)};
}

/// What the call that has just failed means to a reader.
template <class T>
Result<std::optional<T>> missing_or_failure() {
    if (means_missing(GetLastError())) return std::nullopt;
    return system_failure();
}

}  // namespace

Result<std::optional<FileInfo>> link_info(const Path& path) {
    std::wstring name = TRY(system_path(path));
    WIN32_FILE_ATTRIBUTE_DATA record{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &record)) return missing_or_failure<FileInfo>();
    FileInfo info = info_from(record);
    if (record.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (name.ends_with(L'\\')) name.pop_back();
        WIN32_FIND_DATAW entry{};
        info.kind = start_search(name, entry) ? kind_of(entry) : FileKind::link;
    }
    return info;
}

Result<std::optional<FileInfo>> file_info(const Path& path) {
    const auto info = TRY(link_info(path));
    if (!info || info->kind != FileKind::link) return info;
    const std::wstring name = TRY(system_path(path));
    const OwnedHandle target(open_shared(name, FILE_READ_ATTRIBUTES));
    if (!target) return missing_or_failure<FileInfo>();
    BY_HANDLE_FILE_INFORMATION record{};
    TRY(outcome(GetFileInformationByHandle(target.get(), &record)));
    return info_from(record);
}

Result<std::vector<FolderEntry>> list_folder(const Path& folder) {
    std::vector<FolderEntry> entries;
    if (folder.empty()) return entries;
    const std::wstring pattern = TRY(system_path(folder / "*"));
    WIN32_FIND_DATAW entry{};
    const Search search = start_search(pattern, entry);
    if (!search) {
        if (!means_missing(GetLastError())) return system_failure();
        if (is_file(folder)) return system_failure(ERROR_DIRECTORY);
        return entries;
    }
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") entries.push_back({folder / name, kind_of(entry)});
    } while (FindNextFileW(search.get(), &entry));
    if (GetLastError() != ERROR_NO_MORE_FILES) return system_failure();
    return entries;
}

struct FileReader::Handle {
    OwnedHandle file;
};

Result<std::optional<FileReader>> FileReader::open(const Path& path) {
    const std::wstring name = TRY(system_path(path));
    OwnedHandle file(open_shared(name, GENERIC_READ));
    if (!file) return missing_or_failure<FileReader>();
    return FileReader(std::make_shared<Handle>(Handle{std::move(file)}));
}

Result<std::uint64_t> FileReader::size() const {
    LARGE_INTEGER size{};
    TRY(outcome(GetFileSizeEx(handle_->file.get(), &size)));
    return size.QuadPart;
}

Result<std::size_t> FileReader::read_at(std::uint64_t offset, std::span<char> buffer) const {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD count = 0;
    if (ReadFile(handle_->file.get(), buffer.data(), std::min<std::size_t>(buffer.size(), MAXINT), &count, &position)) {
        return count;
    }
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    return system_failure();
}

}  // namespace tarvel
