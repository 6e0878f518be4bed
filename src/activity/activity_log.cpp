#include "activity/activity_log.h"

#include <algorithm>
#include <mutex>

#include "base/diagnostic.h"
#include "base/json_fields.h"
#include "base/json_read.h"
#include "base/redaction.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

constexpr std::string_view kLogName = "tarvel-activity.jsonl";
constexpr std::uint64_t kBlockSize = 64 * 1024;

// Under Wine, two threads' appends have been seen to land on the same place, so the program's own threads take turns.
std::mutex append_turn;

struct Origin {
    std::string_view name;
    std::string_view failure_stage;
};

Origin origin_of(std::string_view type) {
    if (type == "config.sync") return {"tarvel_config", "config_readback"};
    if (type.starts_with("catalog.") || type.starts_with("catalog_")) {
        return {"tarvel_plugin_readback", "plugin_readback"};
    }
    return {"local_client", "local_runtime"};
}

/// Gives our own events the keys that explain a model turn, so that all read alike. The caller's values stay.
void add_diagnostic_keys(Json& payload, std::string_view type, std::string_view status) {
    const Origin origin = origin_of(type);
    payload.emplace("diagnostic_origin", origin.name);
    payload.emplace("failure_stage", status == "failed" ? Json(origin.failure_stage) : Json());
    payload.emplace("gateway_request_id_state", "unavailable");
    payload.emplace("gateway_request_id_reason", "not_an_llm_transport_event");
}

std::string new_activity_id() {
    return random_hex(16);
}

/// The end of the file, from far enough back to hold its last `line_count` lines whole.
Result<std::string> read_end(const FileReader& file, std::size_t line_count) {
    std::uint64_t start = TRY(file.size());
    std::vector<std::string> blocks;
    for (std::size_t line_feeds = 0; start > 0 && line_feeds <= line_count;) {
        const std::uint64_t size = std::min(start, kBlockSize);
        start -= size;
        std::string block = TRY(file.read_range(start, size));
        line_feeds += std::ranges::count(block, '\n');
        blocks.push_back(std::move(block));
    }
    std::ranges::reverse(blocks);
    return join(blocks, "");
}

}  // namespace

Json ActivityEvent::to_json() const {
    Json json{{"id", id}, {"ts", ts}, {"type", type}, {"summary", summary}, {"status", status}, {"payload", payload}};
    if (error) json["error"] = *error;
    return json;
}

TARVEL_JSON_READER(ActivityEvent, id, ts, type, summary, status, payload, error)

void record_activity(std::string_view type, std::string_view summary, std::string_view status, Json payload,
                     std::optional<std::string_view> error) {
    const auto codex_home = codex_home_dir();
    if (!codex_home) return diagnostic("activity: 无法解析 HOME，跳过记录");

    redact_json(payload);
    if (payload.is_object()) add_diagnostic_keys(payload, type, status);
    const ActivityEvent event{
        .id = new_activity_id(),
        .ts = utc_timestamp_text(),
        .type = std::string(type),
        .summary = std::string(summary),
        .status = std::string(status),
        .payload = with_sorted_members(payload),
        .error = error.transform(redact_text),
    };

    const Path log = *codex_home / kLogName;
    const std::lock_guard turn(append_turn);
    std::ignore = create_folders(*codex_home);
    if (const auto opened = append_to_file(log, ""); !opened)
        return diagnostic("activity 打开失败: {}", opened.error());
    const std::string line = json_text(event.to_json()) + '\n';
    if (const auto written = append_to_file(log, line); !written) diagnostic("activity 写入失败: {}", written.error());
}

std::vector<ActivityEvent> read_activity_tail(std::size_t limit) {
    const auto codex_home = codex_home_dir();
    if (!codex_home) return {};
    const auto file = FileReader::open(*codex_home / kLogName).value_or(std::nullopt);
    if (!file) return {};

    const std::string text = read_end(*file, limit).value_or("");
    const std::vector<std::string_view> lines = split_lines(text);
    std::vector<ActivityEvent> events;
    for (const std::string_view line : std::span(lines).last(std::min(limit, lines.size()))) {
        if (auto event = parse_json_as<ActivityEvent>(line)) events.push_back(*std::move(event));
    }
    return events;
}

}  // namespace tarvel
