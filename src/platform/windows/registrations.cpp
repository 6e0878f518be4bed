#include "platform/registrations.h"

#include "platform/environment.h"
#include "platform/windows/registry.h"

// The uninstaller removes what is written here.

namespace tarvel {
namespace {

using namespace std::string_view_literals;

/// Task Manager and Settings keep their own switch for each entry. Its lowest bit is set while the entry is off.
constexpr std::string_view kApproved = "\2\0\0\0\0\0\0\0\0\0\0\0"sv;

RegistryValue run_entry(std::string_view name) {
    return {HKEY_CURRENT_USER, LR"(Software\Microsoft\Windows\CurrentVersion\Run)", wide(name)};
}

RegistryValue approval(std::string_view name) {
    return {HKEY_CURRENT_USER, LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run)",
            wide(name)};
}

Result<std::wstring> quoted_program() {
    const Path program = TRY(executable_path());
    return L'"' + program.native() + L'"';
}

}  // namespace

Result<void> register_url_scheme(std::string_view scheme) {
    const std::wstring program = TRY(quoted_program());
    const auto write = [&](const wchar_t* below, const wchar_t* name, const std::wstring& text) {
        return RegistryValue{HKEY_CURRENT_USER, LR"(Software\Classes\)" + wide(scheme) + below, name}.write_text(text);
    };
    TRY(write(L"", L"", L"URL:" + wide(scheme)));
    TRY(write(L"", L"URL Protocol", L""));
    TRY(write(LR"(\DefaultIcon)", L"", program + L",0"));
    return write(LR"(\shell\open\command)", L"", program + LR"( "%1")");
}

Result<void> enable_start_at_sign_in(std::string_view name, std::string_view argument) {
    const std::wstring program = TRY(quoted_program());
    TRY(run_entry(name).write_text(program + L' ' + wide(argument)));
    return approval(name).write_bytes(kApproved);
}

Result<void> disable_start_at_sign_in(std::string_view name) {
    TRY(run_entry(name).remove());
    return approval(name).remove();
}

Result<bool> starts_at_sign_in(std::string_view name) {
    const auto entry = TRY(run_entry(name).read_bytes());
    const auto marker = TRY(approval(name).read_bytes());
    const bool switched_off = marker && !marker->empty() && (marker->front() & 1) != 0;
    return entry && !switched_off;
}

}  // namespace tarvel
