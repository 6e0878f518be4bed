#include "platform/opener.h"

#include <windows.h>

#include <shellapi.h>

#include "base/text.h"
#include "platform/windows/win32.h"

namespace tarvel {

Result<void> open_with_system(std::string_view url) {
    // The system pastes the address into the handler's command line, where a quotation mark would end the argument.
    const std::wstring address = wide(replace_all(replace_all(url, "\"", "%22"), " ", "%20"));
    SHELLEXECUTEINFOW request{.cbSize = sizeof request,
                              .fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI,
                              .lpFile = address.c_str(),
                              .nShow = SW_SHOWNORMAL};
    return outcome(ShellExecuteExW(&request));
}

}  // namespace tarvel
