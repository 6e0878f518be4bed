#pragma once

#include <chrono>
#include <cstdint>

#include "platform/windows/win32.h"

namespace tarvel {

/// Opens a file or a folder and leaves others free to read, write, rename and delete it.
/// When it answers no handle, `GetLastError` tells why.
inline HANDLE open_shared(const std::wstring& name, DWORD access, DWORD disposition = OPEN_EXISTING, DWORD flags = 0) {
    return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       disposition, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

inline Result<OwnedHandle> open_file(const Path& path, DWORD access, DWORD disposition = OPEN_EXISTING,
                                     DWORD flags = 0) {
    const std::wstring name = TRY(system_path(path));
    return owned(open_shared(name, access, disposition, flags));
}

inline bool means_missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

/// The system counts time in steps of 100 ns from the year 1601.
using FileTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
inline constexpr FileTicks kTicksBefore1970{116'444'736'000'000'000};

}  // namespace tarvel
