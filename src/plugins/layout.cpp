#include "plugins/layout.h"

#include <algorithm>

#include "platform/files.h"
#include "plugins/names.h"

namespace tarvel {

Path marketplace_manifest(const Path& root) {
    return root / ".agents" / "plugins" / "marketplace.json";
}

std::vector<std::string> validly_named_folders(const Path& parent) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : list_folder(parent).value_or(std::vector<FolderEntry>())) {
        std::string name = path_text(entry.path.filename());
        if (is_valid_plugin_name(name) && is_folder(entry.path)) names.push_back(std::move(name));
    }
    std::ranges::sort(names);
    return names;
}

}  // namespace tarvel
