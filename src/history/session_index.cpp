#include "history/session_index.h"

#include <map>

#include "base/json.h"
#include "base/parallel.h"
#include "history/json_view.h"
#include "history/line_reader.h"
#include "history/newest_first.h"
#include "history/rollout_files.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

constexpr std::size_t kMaxRows = 200;

struct WorkingFolder {
    std::string session_id;
    std::string cwd;
};

std::optional<WorkingFolder> read_working_folder(const Path& file) {
    auto lines = LineReader::open(file);
    if (!lines) return std::nullopt;
    JsonLineParser parser;
    const JsonView payload = parser.parse(lines->next().value_or(""))["payload"];
    const auto id = payload["id"].text();
    const auto cwd = payload["cwd"].text();
    if (!id || !cwd) return std::nullopt;
    return WorkingFolder{std::string(*id), std::string(*cwd)};
}

std::map<std::string, std::string> rollout_cwd_map() {
    std::map<std::string, std::string> folders;
    for (const auto& [id, cwd] : gather_in_parallel(collect_session_files(), read_working_folder)) folders[id] = cwd;
    return folders;
}

}  // namespace

Json SessionIndexRow::to_json() const {
    return {{"id", id},
            {"thread_name", thread_name.value_or(std::string(kUntitled))},
            {"updated_at", updated_at},
            {"cwd", cwd}};
}

std::vector<SessionIndexRow> read_session_index() {
    const auto codex_home = codex_home_dir();
    auto lines = codex_home ? LineReader::open(*codex_home / "session_index.jsonl") : std::nullopt;
    if (!lines) return {};

    std::vector<SessionIndexRow> rows;
    JsonLineParser parser;
    while (const auto text = lines->next()) {
        const JsonView line = parser.parse(*text);
        const auto id = line["id"].text();
        if (!id) continue;
        SessionIndexRow row{.id = std::string(*id)};
        line["thread_name"].update(row.thread_name);
        line["updated_at"].update(row.updated_at);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<SessionIndexRow> audit_log() {
    std::vector<SessionIndexRow> rows = newest_first(read_session_index(), &SessionIndexRow::updated_at, kMaxRows);
    if (rows.empty()) return rows;
    const auto folders = rollout_cwd_map();
    for (SessionIndexRow& row : rows) {
        if (const auto found = folders.find(row.id); found != folders.end()) row.cwd = found->second;
    }
    return rows;
}

}  // namespace tarvel
