#include "automation/storage.h"

#include <algorithm>

#include "automation/quoting.h"
#include "automation/table.h"
#include "base/text.h"
#include "platform/replace_file.h"

namespace tarvel::automation {
namespace {

/// Linux counts a name's bytes, and Windows its UTF-16 units, of which there are never more.
constexpr std::size_t kMaxNameBytes = 255;

bool is_forbidden_in_name(char c) {
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("\x7F/\\:<>\"|?*").contains(c);
}

/// Windows finds these in every folder, in any case and with any ending.
bool is_device_name(std::string_view id) {
    const std::string stem = ascii_lower(trim_end(id.substr(0, id.find('.'))));
    if (stem.starts_with("com") || stem.starts_with("lpt")) {
        return is_one_of(stem.substr(3), {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "¹", "²", "³"});
    }
    return is_one_of(stem, {"con", "prn", "aux", "nul", "conin$", "conout$"});
}

/// Windows also finds a folder by its short name, such as "TARVEL~1", which may be another automation's.
bool may_be_short_name(std::string_view id) {
    for (std::size_t tilde = id.find('~'); tilde != std::string_view::npos; tilde = id.find('~', tilde + 1)) {
        if (tilde + 1 < id.size() && is_ascii_digit(id[tilde + 1])) return true;
    }
    return false;
}

Path folder_of(const Path& codexHome, const std::string& id) {
    return codexHome / "automations" / id;
}

Result<void> WriteTOMLFile(const Automation& automation, const Path& codexHome) {
    const Path folder = folder_of(codexHome, automation.ID);
    TRY(prefixed("mkdir automation dir: ", create_folders(folder)));
    return prefixed("write automation.toml: ", replace_file(folder / "automation.toml", automation.ToTOML()));
}

}  // namespace

Result<void> check_id(std::string_view id) {
    // Windows drops a final dot or blank, so "a." would be the folder of "a".
    if (id.empty() || id.size() > kMaxNameBytes || id.ends_with('.') || id.ends_with(' ') ||
        std::ranges::any_of(id, is_forbidden_in_name) || !is_valid_utf8(id) || is_device_name(id) ||
        may_be_short_name(id)) {
        return fail("invalid automation id {}: it must be a plain folder name", in_quotes(id));
    }
    return {};
}

Result<void> Persist(const Automation& automation, const Path& codexHome) {
    TRY(check_id(automation.ID));
    const Path folder = folder_of(codexHome, automation.ID);
    const bool had_folder = path_exists(folder);
    const RowWrite row = TRY(WriteSQLite(automation, codexHome));
    const auto written = WriteTOMLFile(automation, codexHome);
    // A new row without its file would be listed, yet the Codex app could not run it.
    if (!written && row == RowWrite::created) {
        std::ignore = delete_row(codexHome, automation.ID);
        if (!had_folder) std::ignore = remove_path(folder);
    }
    return written;
}

Result<bool> Delete(const Path& codexHome, const std::string& id) {
    TRY(check_id(id));
    const RowDeletion row = TRY(prefixed("delete row: ", delete_row(codexHome, id)));
    if (row != RowDeletion::only_case_twin) {
        TRY(prefixed("remove automation dir: ", remove_tree(folder_of(codexHome, id))));
    }
    return row == RowDeletion::deleted;
}

}  // namespace tarvel::automation
