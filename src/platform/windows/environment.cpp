#include "platform/environment.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/files.h"
#include "platform/windows/win32.h"

namespace tarvel {

std::optional<std::string> env_var(std::string_view name) {
    const std::wstring key = wide(name);
    const auto value =
        text_from([&](wchar_t* text, DWORD size) { return GetEnvironmentVariableW(key.c_str(), text, size); });
    return value ? narrow_exactly(*value) : std::nullopt;
}

void set_env_var(std::string_view name, std::optional<std::string_view> value) {
    SetEnvironmentVariableW(wide(name).c_str(), value ? wide(*value).c_str() : nullptr);
}

std::vector<std::string> program_arguments() {
    int count = 0;
    wchar_t** pieces = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(narrow(pieces[i]));
    LocalFree(static_cast<void*>(pieces));
    return arguments;
}

std::uint32_t process_id() {
    return GetCurrentProcessId();
}

Result<Path> executable_path() {
    const std::wstring name =
        TRY(text_from([](wchar_t* text, DWORD size) { return GetModuleFileNameW(nullptr, text, size); }));
    return ordinary_path(name);
}

std::string executable_name(std::string_view name) {
    return fmt::format("{}.exe", name);
}

// Each user has a temporary folder of their own, inside their profile.
Result<Path> private_temp_dir() {
    const std::wstring with_separator =
        TRY(text_from([](wchar_t* text, DWORD size) { return GetTempPathW(size, text); }));
    const Path folder = Path(with_separator).parent_path();
    TRY(create_folders(folder));
    return folder;
}

Result<Path> local_data_dir() {
    if (const auto folder = env_var("LOCALAPPDATA"); folder && !folder->empty()) return *folder;
    return fail("LOCALAPPDATA is not set");
}

}  // namespace tarvel
