#include "history/rollout_files.h"

#include <algorithm>
#include <functional>
#include <set>

#include "platform/files.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

class SessionWalk {
public:
    std::vector<Path> files;

    void follow(const Path& folder) {
        if (const auto real = real_path(folder)) enter(folder, *real);
    }

private:
    /// Resolving a path is dear, so the real one is carried along and only a link has it worked out anew.
    void enter(const Path& folder, const Path& real) {
        if (!visited_.insert(real.native()).second) return;
        auto entries = list_folder(folder).value_or(std::vector<FolderEntry>());
        std::ranges::sort(entries, {}, [](const FolderEntry& entry) -> auto& { return entry.path.native(); });
        for (FolderEntry& entry : entries) {
            if (entry.kind == FileKind::folder) {
                enter(entry.path, real / entry.path.filename());
            } else if (entry.kind == FileKind::link && is_folder(entry.path)) {
                follow(entry.path);
            } else if (entry.path.extension() == ".jsonl") {
                files.push_back(std::move(entry.path));
            }
        }
    }

    std::set<Path::string_type> visited_;
};

bool has_rollout_name(const Path& file) {
    const std::string name = file.filename().string();
    return name.starts_with("rollout-") && is_valid_utf8(name);
}

}  // namespace

std::vector<Path> collect_session_files() {
    SessionWalk walk;
    if (const auto codex_home = codex_home_dir()) walk.follow(*codex_home / "sessions");
    return std::move(walk.files);
}

std::vector<Path> collect_rollout_files() {
    std::vector<Path> files = collect_session_files();
    std::erase_if(files, std::not_fn(has_rollout_name));
    return files;
}

std::string session_id_of(const Path& rollout, std::string_view recorded_id) {
    return recorded_id.empty() ? path_text(rollout.stem()) : std::string(recorded_id);
}

}  // namespace tarvel
