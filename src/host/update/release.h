#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

// What the download server offers, and whether to believe it. The formats are described in docs/updates.md.

namespace tarvel::host {

struct Release {
    std::string version;
    std::optional<std::string> notes;
    std::optional<std::string> date;
    std::string package_url;
    /// A minisign signature file, in base64.
    std::string signature;
};

/// The release that `manifest` describes, or nullopt when it is not newer than `current_version`.
Result<std::optional<Release>> newer_release(std::string_view manifest, std::string_view current_version);

/// Whether `text` is a version as our releases have them ("1.2.3", "1.2.3-beta.1"), and nothing more.
bool is_release_version(std::string_view text);

/// Succeeds only when the owner of `public_key` (a minisign file, in base64) has signed the file `package` as this
/// release.
Result<void> check_package(const Release& release, const Path& package, std::string_view public_key);

}  // namespace tarvel::host
