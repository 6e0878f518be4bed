/*
 * Gathers what the WebView2 loader logic needs to know about this machine into one bundle. The
 * environment and the registry go in as functions, so they are read when they are called, while
 * the app ids and the program's folder are settled when the bundle is built. A registry value that
 * is absent and one that cannot be read both come out as nullopt.
 */
#include "platform/windows/webview2_sources.h"

#include <shobjidl.h>

#include <cstring>

#include "platform/environment.h"
#include "platform/windows/registry.h"

namespace tarvel::webview2 {
namespace {

constexpr std::wstring_view kClientStateKey = LR"(Software\Microsoft\EdgeUpdate\ClientState\)";

HKEY root_of(Hive hive) {
    return hive == Hive::machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

/// Text of this type names variables, which every reader of the registry fills in.
std::wstring expanded(const std::wstring& text) {
    std::wstring result(ExpandEnvironmentStringsW(text.c_str(), nullptr, 0), L'\0');
    // A variable can grow between the two calls. The size then exceeds the buffer, and the result
    // is empty rather than cut short.
    const DWORD size = ExpandEnvironmentStringsW(text.c_str(), result.data(), result.size());
    // Counted with its terminating null, and zero on a failure.
    result.resize(size == 0 || size > result.size() ? 0 : size - 1);
    return result;
}

std::optional<std::string> text_of(const RegistryData& data) {
    if (data.type == REG_EXPAND_SZ) return narrow(expanded(data.text()));
    if (data.type != REG_SZ) return std::nullopt;
    return narrow(data.text());
}

std::optional<SettingData> policy(Hive hive, std::string_view setting, std::string_view app) {
    // The setting is part of the key, and the app is the name of the value in it.
    const auto data =
        RegistryValue{root_of(hive), wide(kPolicyKey) + wide(setting), wide(app)}.read().value_or(std::nullopt);
    if (!data) return std::nullopt;
    // A number of the wrong size falls through to `text_of`, which answers nullopt for it.
    if (data->type == REG_DWORD && data->bytes.size() == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, data->bytes.data(), sizeof(number));
        return std::uint32_t{number};
    }
    return text_of(*data);
}

std::optional<std::string> installed_runtime(Hive hive, std::string_view channel) {
    // The flag selects the registry's 32-bit view, from a 64-bit process too.
    const RegistryValue value{root_of(hive), std::wstring(kClientStateKey) + wide(channel), L"EBWebView",
                              KEY_WOW64_32KEY};
    return value.read().value_or(std::nullopt).and_then(text_of);
}

std::vector<std::string> app_ids() {
    std::vector<std::string> ids;
    PWSTR model_id = nullptr;
    if (SUCCEEDED(GetCurrentProcessExplicitAppUserModelID(&model_id))) ids.push_back(narrow(model_id));
    // The caller must free the id, and null is accepted here, so a failed call needs no branch.
    CoTaskMemFree(model_id);
    if (const auto program = executable_path()) ids.push_back(path_text(program->filename()));
    return ids;
}

}  // namespace

LoaderSources loader_sources() {
    return {.variable = env_var,
            .policy = policy,
            .installed_runtime = installed_runtime,
            .app_ids = app_ids(),
            .executable_folder = executable_path().value_or(Path()).parent_path()};
}

}  // namespace tarvel::webview2
