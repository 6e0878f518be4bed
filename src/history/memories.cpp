#include "history/memories.h"

#include <memory>
#include <optional>

#include <sqlite3.h>

#include "base/json.h"
#include "base/json_fields.h"
#include "platform/files.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

constexpr int kBusyTimeoutMillis = 5000;
constexpr const char* kQuery =
    "SELECT thread_id, coalesce(rollout_summary,''), coalesce(raw_memory,''), coalesce(usage_count,0), "
    "coalesce(generated_at,0) FROM stage1_outputs ORDER BY generated_at DESC LIMIT 200";

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Result<Database> open_database(const Path& path) {
    sqlite3* opened = nullptr;
    const int code =
        sqlite3_open_v2(path.string().c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Database database(opened, sqlite3_close);
    if (code != SQLITE_OK) return fail("打开 memories sqlite 失败: {}", sqlite3_errmsg(opened));
    sqlite3_busy_timeout(opened, kBusyTimeoutMillis);
    return database;
}

Result<Statement> prepare(const Database& database, const char* query) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(database.get(), query, -1, &prepared, nullptr) != SQLITE_OK) {
        return fail("prepare 失败: {}", sqlite3_errmsg(database.get()));
    }
    return Statement(prepared, sqlite3_finalize);
}

std::optional<std::string> text_column(const Statement& row, int column) {
    if (sqlite3_column_type(row.get(), column) != SQLITE_TEXT) return std::nullopt;
    const auto* const bytes = reinterpret_cast<const char*>(sqlite3_column_text(row.get(), column));
    const std::string_view text(bytes, sqlite3_column_bytes(row.get(), column));
    if (!is_valid_utf8(text)) return std::nullopt;
    return std::string(text);
}

std::optional<std::int64_t> integer_column(const Statement& row, int column) {
    if (sqlite3_column_type(row.get(), column) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(row.get(), column);
}

std::optional<MemoryEntry> read_entry(const Statement& row) {
    const auto thread_id = text_column(row, 0);
    const auto summary = text_column(row, 1);
    const auto raw = text_column(row, 2);
    const auto usage_count = integer_column(row, 3);
    const auto generated_at = integer_column(row, 4);
    if (!thread_id || !summary || !raw || !usage_count || !generated_at) return std::nullopt;
    return MemoryEntry{*thread_id, *summary, *raw, *usage_count, *generated_at};
}

}  // namespace

TARVEL_JSON_WRITER(MemoryEntry, thread_id, summary, raw, usage_count, generated_at)

Result<std::vector<MemoryEntry>> codex_memories() {
    const auto codex_home = codex_home_dir();
    if (!codex_home) return fail("无法解析 CODEX_HOME");
    const Path path = *codex_home / "memories_1.sqlite";
    std::vector<MemoryEntry> entries;
    if (!path_exists(path)) return entries;

    const Database database = TRY(open_database(path));
    const Statement rows = TRY(prepare(database, kQuery));
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        if (auto entry = read_entry(rows)) entries.push_back(*std::move(entry));
    }
    return entries;
}

}  // namespace tarvel
