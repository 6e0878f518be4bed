#include "codex_runtime/store_app.h"

#include "codex_runtime/system_tools.h"

namespace tarvel {
namespace {

std::optional<std::string> package_property(std::string_view property) {
    return run_powershell(fmt::format("(Get-AppxPackage -Name OpenAI.Codex).{}", property));
}

}  // namespace

std::optional<Path> codex_store_install_location() {
    const auto location = package_property("InstallLocation");
    if (!location || package_property("PackageFamilyName") != kStorePackageFamily) return std::nullopt;
    return Path(*location);
}

StoreApp detect_codex_store_app() {
    if (!codex_store_install_location()) return {};
    return {.installed = true, .version = package_property("Version")};
}

}  // namespace tarvel
