#include "host/update/release.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/json_read.h"
#include "base/text.h"
#include "base/version.h"
#include "host/update/minisign.h"

namespace tarvel::host {
namespace {

/// The only system that the product is packaged for.
constexpr std::string_view kPlatform = "windows-x86_64";

/// The three numbers of a semantic version. Our own versions have nothing after them, so they alone decide which is
/// newer: "1.2.3-beta" comes after 1.2.2, and not after 1.2.3.
Result<std::string_view> version_core(std::string_view version) {
    const std::string_view core = version.substr(0, version.find_first_of("-+"));
    const auto numbers = split(core, '.');
    const auto is_number = [](std::string_view text) { return parse_integer<std::uint64_t>(text).has_value(); };
    if (numbers.size() != 3 || !std::ranges::all_of(numbers, is_number)) return fail("not a semantic version");
    return core;
}

Result<std::optional<Release>> read_manifest(std::string_view text, std::string_view current_version) {
    const Json manifest = TRY(parse_json(text));
    Release release;
    TRY(read_into(release.version, manifest, "version"));
    if (release.version.starts_with('v')) release.version.erase(0, 1);
    const std::string_view core = TRY(version_core(release.version));
    if (!is_older_version(current_version, core)) return std::nullopt;

    const Json& package = member_or_null(member_or_null(manifest, "platforms"), kPlatform);
    // The page knows this case by the words "none of" and "platform".
    if (package.is_null()) return fail("none of its platforms is {}", kPlatform);
    TRY(read_into(release.package_url, package, "url"));
    TRY(read_into(release.signature, package, "signature"));
    TRY(read_into(release.notes, manifest, "notes"));
    TRY(read_into(release.date, manifest, "pub_date"));
    return release;
}

std::string decoded(std::string_view base64) {
    return from_base64(trim(base64)).value_or("");
}

}  // namespace

Result<std::optional<Release>> newer_release(std::string_view manifest, std::string_view current_version) {
    return prefixed("update manifest: ", read_manifest(manifest, current_version));
}

bool is_release_version(std::string_view text) {
    const auto is_version_character = [](char c) {
        return is_ascii_alphanumeric(c) || std::string_view(".-+").contains(c);
    };
    return version_core(text).has_value() && std::ranges::all_of(text, is_version_character);
}

Result<void> check_package(const Release& release, const Path& package, std::string_view public_key) {
    if (public_key.empty()) return fail("this build has no updater public key");
    const auto content = TRY(FileReader::open(package));
    if (!content) return fail("the package has gone");
    const std::string comment = TRY(verify_minisign(decoded(public_key), decoded(release.signature), *content));
    // The manifest is not signed, so it could offer an old package under a new number.
    for (const std::string_view field : split(comment, '\t')) {
        const auto signed_version = strip_prefix(field, "version:");
        if (signed_version && signed_version != release.version) {
            return fail("the package is version {}, not {}", *signed_version, release.version);
        }
    }
    return {};
}

}  // namespace tarvel::host
