#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/assets.h"

namespace tarvel::host {

struct UpdaterSettings {
    std::string manifest_url;
    /// A minisign public-key file, in base64.
    std::string public_key;
};

/// All that the host knows of the application that it runs. Compiled in, and never changed.
struct Context {
    std::string name;
    std::string version;
    std::string identifier;
    std::vector<std::string> url_schemes;
    UpdaterSettings updater;
    AssetTable assets;
    std::string icon_png;
    /// When set, the page comes from this origin instead of from `assets`.
    std::optional<std::string> development_server;
};

}  // namespace tarvel::host
