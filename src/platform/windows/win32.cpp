/*
 * Converts text, paths and error codes between the program's UTF-8 and the system's UTF-16.
 * `system_path` marks long paths with the kernel's prefix on the way in, and `ordinary_path` takes
 * that prefix off paths that come back.
 */
#include "platform/windows/win32.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

constexpr std::wstring_view kLongPrefix = LR"(\\?\)";
constexpr std::wstring_view kLongSharePrefix = LR"(\\?\UNC\)";

/// The limit for a folder, which must leave room for a short file name.
constexpr std::size_t kLongestOrdinaryPath = MAX_PATH - 13;

}  // namespace

std::unexpected<std::string> system_failure(DWORD error) {
    std::array<wchar_t, 512> message{};
    // No arguments are passed, so placeholders such as %1 must stay as they are. If the system has
    // no message, the length is 0 and only the code tells the errors apart.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        message.data(), message.size(), nullptr);
    return fail("{} (os error {})", trim(narrow({message.data(), length})), static_cast<int>(error));
}

std::wstring wide(std::string_view text) {
    const std::u16string units = to_utf16(text);
    return {units.begin(), units.end()};
}

std::string narrow(std::wstring_view text) {
    const int length = static_cast<int>(text.size());
    // The first call only measures. As the length is given, no terminating null is counted, and
    // zeros inside the text are kept.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::optional<std::string> narrow_exactly(std::wstring_view text) {
    return from_utf16(std::u16string(text.begin(), text.end()));
}

std::string console_text_in(std::string_view bytes, UINT code_page) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    const int size = static_cast<int>(bytes.size());
    std::wstring text(bytes.size(), L'\0');
    // The answer is the number of units written. A failed conversion answers 0 and so gives empty
    // text.
    text.resize(static_cast<std::size_t>(MultiByteToWideChar(code_page, 0, bytes.data(), size, text.data(), size)));
    return narrow(text);
}

Result<std::wstring> system_path(const Path& path) {
    const std::wstring& given = path.native();
    if (given.contains(L'\0')) return system_failure(ERROR_INVALID_NAME);
    if (given.empty() || given.starts_with(kLongPrefix)) return given;

    // The prefix lifts the limit on length, but also stops the system from resolving "/", "." and "..".
    const std::wstring full =
        TRY(text_from([&](wchar_t* text, DWORD size) { return GetFullPathNameW(given.c_str(), size, text, nullptr); }));
    // MAX_PATH is 260, so a full path of 247 units stays as it is, and one of 248 gets a prefix.
    if (full.size() <= kLongestOrdinaryPath) return full;
    // A share's own two backslashes are dropped, as in \\server\share\a to \\?\UNC\server\share\a.
    if (full.starts_with(LR"(\\)")) return std::wstring(kLongSharePrefix) + full.substr(2);
    return std::wstring(kLongPrefix) + full;
}

Path ordinary_path(std::wstring_view path) {
    if (!path.starts_with(kLongPrefix) && !path.starts_with(LR"(\??\)")) return path;
    const std::wstring_view rest = path.substr(kLongPrefix.size());
    if (rest.starts_with(LR"(UNC\)")) return LR"(\\)" + std::wstring(rest.substr(4));
    // A volume without a drive letter has no ordinary spelling.
    return rest.find(L':') == 1 ? Path(rest) : Path(std::wstring(kLongPrefix).append(rest));
}

Result<void> OwnedHandle::write_all(std::string_view bytes) const {
    while (!bytes.empty()) {
        DWORD written = 0;
        // The system takes a 32-bit count and may write less than it was given. Each round
        // therefore drops only what was written, and longer input takes several rounds.
        TRY(outcome(WriteFile(handle_, bytes.data(), std::min<std::size_t>(bytes.size(), MAXINT), &written, nullptr)));
        bytes.remove_prefix(written);
    }
    return {};
}

}  // namespace tarvel
