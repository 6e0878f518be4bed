#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "platform/path.h"

// Where our UTF-8 and our results meet the system's UTF-16 and error codes.

namespace tarvel {

/// A failure that describes `error`, as "Access is denied. (os error 5)".
std::unexpected<std::string> system_failure(DWORD error = GetLastError());

/// The result of a call that answers zero when it fails.
inline Result<void> outcome(BOOL succeeded) {
    if (!succeeded) return system_failure();
    return {};
}

// Invalid Unicode is replaced in both directions.
std::wstring wide(std::string_view text);
std::string narrow(std::wstring_view text);

/// `text` as UTF-8, or nullopt when it holds half a surrogate pair.
std::optional<std::string> narrow_exactly(std::wstring_view text);

/// A program's output as UTF-8. Bytes that are not UTF-8 already are taken in `code_page`.
std::string console_text_in(std::string_view bytes, UINT code_page);

/// `path` as the system's file functions take it, however long it is. A zero in it is an error: the system would cut
/// the path short there, and so reach another file.
Result<std::wstring> system_path(const Path& path);

/// `path` without the prefix that marks it as the kernel's own spelling.
Path ordinary_path(std::wstring_view path);

/// The text that `call(buffer, capacity)` writes. It answers the length, or the capacity that it needs, or 0 and an
/// error.
template <class Call>
Result<std::wstring> text_from(Call call) {
    for (std::wstring text(MAX_PATH, L'\0');;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0 && GetLastError() != ERROR_SUCCESS) return system_failure();
        if (length < text.size()) return text.substr(0, length);
        text.resize(std::size_t{length} * 2);
    }
}

/// Owns a kernel handle. Both of the system's spellings of "no handle" are taken as none.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~OwnedHandle() {
        if (handle_) CloseHandle(handle_);
    }

    explicit operator bool() const { return handle_ != nullptr; }
    HANDLE get() const { return handle_; }

    Result<void> write_all(std::string_view bytes) const;

private:
    HANDLE handle_;
};

/// Takes over the handle that a call has just answered, or fails with that call's error.
inline Result<OwnedHandle> owned(HANDLE handle) {
    OwnedHandle owner(handle);
    if (!owner) return system_failure();
    return owner;
}

}  // namespace tarvel
