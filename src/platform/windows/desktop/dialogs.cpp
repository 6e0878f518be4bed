/*
 * Shows the system's save dialog and the error box for a failed start. Both calls block until the
 * user has answered. For the save dialog, one buffer carries the suggested path in and the chosen
 * path out.
 */
#include "platform/dialogs.h"

#include <windows.h>

#include <commdlg.h>

#include "base/text.h"
#include "platform/windows/win32.h"

namespace tarvel {
namespace {

constexpr std::size_t kLongestPath = 32767;

/// A name and its patterns for each filter, every one followed by a zero.
std::wstring filter_list(const std::vector<FileFilter>& filters) {
    // A filter "Text" with the extensions txt and md becomes `Text\0*.txt;*.md\0`. The string's
    // own terminator adds the second zero that ends the whole list.
    std::string list;
    for (const FileFilter& filter : filters) list += filter.name + '\0' + "*." + join(filter.extensions, ";*.") + '\0';
    return wide(list);
}

// Null tells the dialog to use its default. The pointer belongs to `text`, which must outlive the
// dialog.
const wchar_t* unless_empty(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

std::optional<Path> ask_save_path(const SaveDialog& dialog) {
    std::wstring path = dialog.suggestion.value_or(Path()).make_preferred().native();
    // Pads the suggestion with zeros to the full size that the dialog may write into.
    path.resize(kLongestPath);
    const std::wstring title = wide(dialog.title.value_or(""));
    const std::wstring filters = filter_list(dialog.filters);
    const bool has_extension = !dialog.filters.empty() && !dialog.filters.front().extensions.empty();
    const std::wstring extension = has_extension ? wide(dialog.filters.front().extensions.front()) : L"";

    OPENFILENAMEW request{.lStructSize = sizeof request,
                          .hwndOwner = GetActiveWindow(),
                          .lpstrFilter = unless_empty(filters),
                          .lpstrFile = path.data(),
                          .nMaxFile = kLongestPath,
                          .lpstrTitle = unless_empty(title),
                          .Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
                          .lpstrDefExt = unless_empty(extension)};
    // Cancelling and a failure of the dialog both give nullopt.
    if (!GetSaveFileNameW(&request)) return std::nullopt;
    return path.substr(0, path.find(L'\0'));
}

void show_start_failure(std::string_view text) {
    MessageBoxW(nullptr, wide(text).c_str(), L"Tarvel", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace tarvel
