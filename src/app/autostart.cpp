#include "app/autostart.h"

#include <tuple>

#include "base/text.h"
#include "fixtures/switches.h"
#include "platform/environment.h"
#include "platform/registrations.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

constexpr std::string_view kEntryName = "tarvel";
constexpr std::string_view kAutostartArgument = "--autostart";
constexpr std::string_view kFirstRunMarker = "first_run_done";
constexpr std::string_view kPreferenceFile = "autostart_pref";

/// A note that cannot be written only means that the question is decided again.
void write_note(const Path& folder, std::string_view name, std::string_view text) {
    if (create_folders(folder)) std::ignore = replace_file(folder / name, text);
}

bool was_turned_off(const Path& folder) {
    const auto preference = read_text_file(folder / kPreferenceFile).value_or(std::nullopt);
    return preference && trim(*preference) == "off";
}

bool may_register_this_build() {
    if (env_var_is("TARVEL_732_ACCEPTANCE", "true") && env_var_is("TARVEL_732_AUTOSTART_GUARD", "disabled"))
        return true;
    const auto executable = executable_path();
    return !executable || !is_developer_build(*executable);
}

}  // namespace

bool is_manual_launch() {
    return !has_argument(kAutostartArgument);
}

void apply_first_run_autostart() {
    const auto folder = per_user_dir();
    if (!folder || path_exists(*folder / kFirstRunMarker)) return;
    if (!was_turned_off(*folder) && may_register_this_build()) {
        std::ignore = enable_start_at_sign_in(kEntryName, kAutostartArgument);
    }
    write_note(*folder, kFirstRunMarker, "1");
}

Result<void> set_autolaunch(bool enable) {
    TRY(enable ? enable_start_at_sign_in(kEntryName, kAutostartArgument) : disable_start_at_sign_in(kEntryName));
    if (const auto folder = per_user_dir()) write_note(*folder, kPreferenceFile, enable ? "on" : "off");
    return {};
}

Result<bool> autolaunch_is_enabled() {
    return starts_at_sign_in(kEntryName);
}

bool is_developer_build(const Path& executable) {
    const std::string path = fmt::format("/{}/", ascii_lower(replace_all(path_text(executable), "\\", "/")));
    return path.contains("/builds/") || path.contains("/target/debug/") || path.contains("/target/release/");
}

}  // namespace tarvel
