#include "codex_runtime/update_checks.h"

#include "account/admin_request.h"
#include "base/json_read.h"
#include "base/text.h"
#include "base/version.h"
#include "codex_runtime/status.h"
#include "net/http_client.h"
#include "platform/process.h"

namespace tarvel {
namespace {

constexpr std::string_view kPlatform = "win-x64";

/// The heading reads "==> codex-app: 1.2.3, (auto_updates)".
std::optional<std::string> version_in_heading(std::string_view heading) {
    for (const std::string_view word : split_words(heading)) {
        if (is_ascii_digit(word.front())) return std::string(word.substr(0, word.find_last_not_of(',') + 1));
    }
    return std::nullopt;
}

std::optional<std::string> latest_brew_version() {
    const auto run = run_to_end({.program = "brew", .args = {"info", "--cask", "codex-app"}});
    if (!run || !run->status.success()) return std::nullopt;
    return version_in_heading(lossy_utf8(split(run->output, '\n').front()));
}

Result<Json> fetch_mirror_manifest(std::string_view admin_url) {
    const std::string url =
        net::join_url(admin_url, fmt::format("/api/v1/codex/manifest?platform={}&channel=latest", kPlatform));
    Exchange exchange = admin_send({.url = url}, kShortAdminTimeout);
    const std::string body = TRY(exchange.read_text("拉 Codex manifest 失败: ", "读取 manifest 响应失败: "));
    return prefixed("解析 manifest 失败: ", parse_json(body));
}

CodexUpdateCheck read_mirror_manifest(const Json& manifest, const std::optional<std::string>& installed) {
    const Json& mirror = member_or_null(manifest, "mirror");
    const Json& latest = member_or_null(member_or_null(member_or_null(manifest, "platforms"), kPlatform), "latest");
    const bool mirror_available = read_member<bool>(mirror, "available").value_or(false);
    const std::string mirror_base = net::join_url(text_member(mirror, "baseUrl").value_or(""), "");
    const auto mirror_key = text_member(latest, "mirrorKey");
    const auto official_url = text_member(latest, "officialUrl");

    const bool use_mirror = mirror_available && !mirror_base.empty() && mirror_key;
    return {.versions = {installed, text_member(latest, "version")},
            .download_url = use_mirror ? fmt::format("{}/{}", mirror_base, *mirror_key) : official_url,
            .official_url = official_url,
            .mirror_available = mirror_available};
}

}  // namespace

bool CodexVersions::update_available() const {
    return installed && latest && is_older_version(*installed, *latest);
}

Json CodexVersions::to_json() const {
    return {{"installed", installed}, {"latest", latest}, {"update_available", update_available()}};
}

CodexVersions check_codex_update_brew() {
    return {.installed = codex_status().version, .latest = latest_brew_version()};
}

Json CodexUpdateCheck::to_json() const {
    Json json = versions;
    json["download_url"] = download_url;
    json["official_url"] = official_url;
    json["mirror_available"] = mirror_available;
    json["platform"] = kPlatform;
    return json;
}

Result<CodexUpdateCheck> codex_mirror_update_check(std::string_view admin_url) {
    const auto installed = codex_status().version;
    const Json manifest = TRY(fetch_mirror_manifest(admin_url));
    return read_mirror_manifest(manifest, installed);
}

}  // namespace tarvel
