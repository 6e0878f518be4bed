#include "codex_config/marlpad.h"

#include <algorithm>
#include <vector>

#include "base/diagnostic.h"
#include "base/json_read.h"
#include "base/text.h"
#include "codex_config/asar.h"
#include "codex_config/codex_files.h"
#include "platform/environment.h"
#include "platform/json_file.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

constexpr std::string_view kSupportedVersion = "0.9.0";

struct Installation {
    Path data_folder;
    std::vector<Path> manifests;  ///< Where the version may be, the likeliest first.
};

std::optional<Installation> locate_marlpad() {
    if (const auto variable = env_var("TARVEL_MARLPAD_DATA_DIR")) {
        const Path folder = *variable;
        return Installation{
            folder, {folder / "resources/app.asar", folder / "package.json", folder / "resources/app/package.json"}};
    }
    const auto roaming = env_var("APPDATA");
    const auto local = env_var("LOCALAPPDATA");
    if (!roaming || !local) return std::nullopt;
    Installation installation{Path(*roaming) / "Marlpad"};
    for (const char* resources : {"Programs/Marlpad/resources", "Marlpad/resources"}) {
        installation.manifests.push_back(Path(*local) / resources / "app.asar");
        installation.manifests.push_back(Path(*local) / resources / "app/package.json");
    }
    return installation;
}

std::optional<std::string> installed_version(const Installation& installation) {
    for (const Path& path : installation.manifests) {
        const Json manifest = path.extension() == ".asar"
                                  ? parse_json(read_asar_manifest(path).value_or("")).value_or(Json())
                                  : read_json_file_or_null(path);
        if (auto version = text_member(manifest, "version")) return version;
    }
    return std::nullopt;
}

/// A pre-release tag and a fourth number make no difference.
bool is_supported(std::string_view version) {
    std::vector<std::string_view> pieces = split(trim(version), '.');
    pieces.resize(3);
    pieces[2] = pieces[2].substr(0, pieces[2].find('-'));
    return std::ranges::equal(pieces, split(kSupportedVersion, '.'), {}, parse_u64_text, parse_u64_text);
}

std::optional<std::string> catalog_default_model() {
    const Json catalog = model_catalog_path().transform(read_json_file_or_null).value_or(Json());
    const Json& models = member_or_null(catalog, "models");
    if (!models.is_array() || models.empty()) return std::nullopt;
    for (const Json& model : models) {
        if (member_or_null(model, "is_default") == true) return text_member(model, "slug");
    }
    return text_member(models.front(), "slug");
}

Result<Json> pointed_at_codex(Json settings, const std::string& model, const Path& codex_cli) {
    if (!settings.is_object()) return fail("Marlpad ai-settings.json must contain a JSON object");
    settings["provider"] = "codex";
    settings["gskToolsEnabled"] = false;
    Json& providers = settings.emplace("providers", Json::object()).first.value();
    if (!providers.is_object()) return fail("Marlpad ai-settings.json providers must be a JSON object");
    Json& codex = providers.emplace("codex", Json::object()).first.value();
    if (!codex.is_object()) return fail("Marlpad ai-settings.json providers.codex must be a JSON object");
    codex.update({{"apiKey", ""}, {"model", model}, {"cliPath", path_text(codex_cli)}});
    return settings;
}

/// Answers whether anything had to change.
Result<bool> update_settings(const Path& data_folder, const std::string& model, const Path& codex_cli) {
    const Path path = data_folder / "ai-settings.json";
    const auto text = TRY(read_text_file(path));
    const auto settings = parse_json(text.value_or("{}"));
    if (!settings) return fail("Marlpad ai-settings.json is invalid JSON");
    const Json changed = TRY(pointed_at_codex(*settings, model, codex_cli));
    if (changed == *settings) return false;
    TRY(create_folders(data_folder));
    TRY(replace_file(path, pretty_json_text(with_sorted_members(changed)) + '\n'));
    return true;
}

}  // namespace

void configure_marlpad(const std::optional<Path>& codex_cli) {
    if (!codex_cli) return;
    const auto model = catalog_default_model();
    if (!model) return diagnostic("Marlpad integration skipped: no local model catalog");
    const auto installation = locate_marlpad();
    const auto version = installation.and_then(installed_version);
    if (!version) return;
    if (!is_supported(*version)) {
        return diagnostic("Marlpad {} is outside supported version {}; settings unchanged", *version,
                          kSupportedVersion);
    }
    const auto updated = update_settings(installation->data_folder, *model, *codex_cli);
    if (!updated) return diagnostic("Marlpad settings unchanged: {}", updated.error());
    if (*updated) diagnostic("Marlpad settings updated for {}", *version);
}

}  // namespace tarvel
