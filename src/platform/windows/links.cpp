#include <windows.h>

#include <winioctl.h>

#include <array>

#include "platform/files.h"
#include "platform/windows/open_file.h"

namespace tarvel {
namespace {

/// What the file system keeps of a symbolic link or a junction. Offsets and lengths count bytes.
struct ReparseData {
    DWORD tag;
    WORD size;
    WORD reserved;
    WORD target_offset;
    WORD target_length;
    WORD shown_offset;
    WORD shown_length;
    /// In a symbolic link, four bytes of flags come before the names.
    std::array<wchar_t, MAXIMUM_REPARSE_DATA_BUFFER_SIZE / sizeof(wchar_t)> names;
};

}  // namespace

Result<Path> real_path(const Path& path) {
    const OwnedHandle file = TRY(open_file(path, FILE_READ_ATTRIBUTES));
    const std::wstring name =
        TRY(text_from([&](wchar_t* text, DWORD size) { return GetFinalPathNameByHandleW(file.get(), text, size, 0); }));
    return ordinary_path(name);
}

Result<Path> read_link(const Path& link) {
    const OwnedHandle file = TRY(open_file(link, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
    ReparseData data{};
    DWORD size = 0;
    TRY(outcome(DeviceIoControl(file.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, &data, sizeof data, &size, nullptr)));
    const bool symbolic = data.tag == IO_REPARSE_TAG_SYMLINK;
    if (!symbolic && data.tag != IO_REPARSE_TAG_MOUNT_POINT) return system_failure(ERROR_NOT_A_REPARSE_POINT);

    const std::wstring_view names(data.names.data(), data.names.size());
    const std::size_t start = (data.target_offset + (symbolic ? sizeof(DWORD) : 0)) / sizeof(wchar_t);
    if (start > names.size()) return system_failure(ERROR_INVALID_REPARSE_DATA);
    return ordinary_path(names.substr(start, data.target_length / sizeof(wchar_t)));
}

Result<void> create_folder_link(const Path& link, const Path& target) {
    const std::wstring name = TRY(system_path(link));
    TRY(system_path(target));
    const DWORD flags = SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    TRY(outcome(CreateSymbolicLinkW(name.c_str(), Path(target).make_preferred().c_str(), flags)));
    // Wine reports success and makes nothing.
    const auto made = TRY(link_info(link));
    if (!made || made->kind != FileKind::link) return system_failure(ERROR_NOT_SUPPORTED);
    return {};
}

}  // namespace tarvel
