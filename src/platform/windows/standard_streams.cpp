#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/environment.h"

namespace tarvel {
namespace {

bool leads_somewhere(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    return descriptor >= 0 && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) != FILE_TYPE_UNKNOWN;
}

/// A program with a window starts without a console, and has only those streams that its parent redirected.
void reach_parent_console() {
    const bool has_output = leads_somewhere(stdout);
    const bool has_errors = leads_somewhere(stderr);
    if ((has_output && has_errors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!has_output) std::freopen("CONOUT$", "w", stdout);
    if (!has_errors) std::freopen("CONOUT$", "w", stderr);
}

bool is_console(std::FILE* stream) {
    DWORD mode = 0;
    return leads_somewhere(stream) && GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode);
}

/// The code page is the console's, not ours, so it is put back at the end.
void show_utf8_on_console() {
    static const UINT previous = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::atexit([] {
        std::fflush(nullptr);
        SetConsoleOutputCP(previous);
    });
}

}  // namespace

void prepare_standard_streams() {
    // Only a console program has a console at this point. The other kind must leave its parent's as it is.
    if (is_console(stdout) || is_console(stderr)) show_utf8_on_console();
    reach_parent_console();
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        if (leads_somewhere(stream)) _setmode(_fileno(stream), _O_BINARY);
    }
}

}  // namespace tarvel
