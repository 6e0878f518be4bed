/*
 * Reads and writes the rows of `automations`. Reads go through `select` and then `scan`, which
 * moves the columns into typed fields; a write makes sure of the folder and the table, finds out
 * how the id stands, and then upserts. The SQL translates between NULL in the table and 0 or an
 * empty string in the records, so the C++ side handles no NULL. Statements and field lists are
 * matched by position alone and must be changed together.
 */
#include "automation/table.h"

#include <algorithm>

#include "automation/quoting.h"
#include "base/json.h"
#include "platform/files.h"
#include "platform/sqlite.h"

namespace tarvel::automation {
namespace {

// A table that exists is left as it is, so a column added here would not reach it.
constexpr const char* kCreateTable = R"(CREATE TABLE IF NOT EXISTS automations (
    id TEXT PRIMARY KEY, name TEXT NOT NULL, prompt TEXT NOT NULL, status TEXT NOT NULL DEFAULT 'ACTIVE',
    next_run_at INTEGER, last_run_at INTEGER, cwds TEXT NOT NULL DEFAULT '[]',
    rrule TEXT NOT NULL DEFAULT 'FREQ=HOURLY;INTERVAL=24;BYMINUTE=0', model TEXT, reasoning_effort TEXT,
    created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, target_type TEXT, project_id TEXT))";

// The thirteen placeholders take `values` from `WriteSQLite` in order. `created_at` is missing
// from the update list and `last_run_at` from the whole statement, which is how both survive an
// update.
constexpr const char* kUpsert = R"(INSERT INTO automations
    (id,name,prompt,status,next_run_at,cwds,rrule,model,reasoning_effort,created_at,updated_at,target_type,project_id)
    VALUES (?,?,?,?,NULLIF(?,0),?,?,NULLIF(?,''),NULLIF(?,''),?,?,NULLIF(?,''),NULLIF(?,''))
    ON CONFLICT(id) DO UPDATE SET name=excluded.name, prompt=excluded.prompt, status=excluded.status,
    next_run_at=excluded.next_run_at, cwds=excluded.cwds, rrule=excluded.rrule, model=excluded.model,
    reasoning_effort=excluded.reasoning_effort, updated_at=excluded.updated_at, target_type=excluded.target_type,
    project_id=excluded.project_id)";

// The column order is that of the `scan` call in `Get`. Each IFNULL gives the type that its field
// expects, since `scan` refuses NULL.
constexpr const char* kSelectOne = R"(SELECT id,name,prompt,status,IFNULL(next_run_at,0),cwds,rrule,IFNULL(model,''),
    IFNULL(reasoning_effort,''),IFNULL(created_at,0),IFNULL(updated_at,0),IFNULL(target_type,''),IFNULL(project_id,'')
    FROM automations WHERE id=?)";

// SQLite sorts NULL before any number, so the first sort term, 0 or 1, is what moves rows without
// a next run to the end.
constexpr const char* kSelectAll = R"(SELECT id,name,status,rrule,IFNULL(next_run_at,0),IFNULL(last_run_at,0)
    FROM automations ORDER BY next_run_at IS NULL, next_run_at ASC)";

Path database_file(const Path& codexHome) {
    return codexHome / "sqlite" / "codex-dev.db";
}

/// One that cannot be examined is not missing: opening it will tell what is wrong.
bool database_is_missing(const Path& codexHome) {
    const auto info = file_info(database_file(codexHome));
    return info && !info->has_value();
}

Result<Database> open_database(const Path& codexHome) {
    return Database::open(database_file(codexHome), Database::Access::read_write_create);
}

Result<std::vector<SqlRow>> select(const Path& codexHome, const char* sql, const SqlRow& parameters) {
    // The database is opened in a mode that creates it, so without this check a mere read would
    // leave a new file behind.
    if (database_is_missing(codexHome)) return {};
    Database database = TRY(open_database(codexHome));
    return database.run(sql, parameters);
}

/// Takes the row's columns into `fields`, in order. A column of another type is an error, never an empty value.
template <class... Fields>
Result<void> scan(const SqlRow& row, Fields&... fields) {
    // Counts the columns taken so far, the failing one included, so the error numbers them from 1.
    std::size_t column = 0;
    const auto take = [&]<class Field>(Field& field) {
        const Field* value = std::get_if<Field>(&row[column++]);
        if (value != nullptr) field = *value;
        return value != nullptr;
    };
    // The fold runs from left to right, which keeps fields and columns in step, and stops at the
    // first mismatch. Fields before that one have already been overwritten. The row must have at
    // least as many columns as there are fields.
    if ((take(fields) && ...)) return {};
    return fail("scan: column {} is NULL or of an unexpected type", column);
}

// Text that is not a JSON array gives no folders. An item that is not a string keeps its place as
// an empty one: ["/a", 5] gives "/a" and "".
std::vector<std::string> parse_cwds(std::string_view text) {
    const Json list = parse_json(text).value_or(nullptr);
    std::vector<std::string> cwds;
    if (!list.is_array()) return cwds;
    for (const Json& cwd : list) cwds.push_back(cwd.is_string() ? cwd.get<std::string>() : "");
    return cwds;
}

enum class IdStanding { free, taken, only_case_twin };

Result<IdStanding> standing_in(Database& database, const std::string& id) {
    // The type filter is what lets `std::get<std::string>` below go without a check: SQLite allows
    // NULL and blobs in a TEXT primary key.
    const auto ids = TRY(database.run("SELECT id FROM automations WHERE typeof(id)='text'"));
    // An exact match goes first: if both "a" and "A" are stored, "a" is taken, not a twin.
    if (std::ranges::find(ids, SqlRow{id}) != ids.end()) return IdStanding::taken;
    const auto is_twin = [&](const SqlRow& row) { return upper_case(std::get<std::string>(row[0])) == upper_case(id); };
    return std::ranges::any_of(ids, is_twin) ? IdStanding::only_case_twin : IdStanding::free;
}

}  // namespace

Result<std::vector<Summary>> List(const Path& codexHome) {
    const auto rows = TRY(prefixed("query automations: ", select(codexHome, kSelectAll, {})));
    std::vector<Summary> summaries;
    for (const SqlRow& row : rows) {
        Summary& it = summaries.emplace_back();
        // One unreadable row fails the whole list.
        TRY(scan(row, it.ID, it.Name, it.Status, it.RRule, it.NextRunAtMs, it.LastRunAtMs));
    }
    return summaries;
}

Result<std::optional<Automation>> Get(const Path& codexHome, const std::string& id) {
    const auto rows = TRY(prefixed("scan: ", select(codexHome, kSelectOne, {id})));
    // No such row, or no database yet, is an empty answer and not an error.
    if (rows.empty()) return std::nullopt;
    Automation it;
    std::string cwds;
    TRY(scan(rows.front(), it.ID, it.Name, it.Prompt, it.Status, it.NextRunAtMs, cwds, it.RRule, it.Model,
             it.ReasoningEffort, it.CreatedAtMs, it.UpdatedAtMs, it.TargetType, it.ProjectID));
    it.Cwds = parse_cwds(cwds);
    return it;
}

Result<RowWrite> WriteSQLite(const Automation& automation, const Path& codexHome) {
    // SQLite creates a missing file, but not the folder it belongs in.
    TRY(prefixed("mkdir sqlite dir: ", create_folders(database_file(codexHome).parent_path())));
    Database database = TRY(prefixed("ensure table: ", open_database(codexHome)));
    TRY(prefixed("ensure table: ", database.run(kCreateTable)));

    const Automation& it = automation;
    // This must come before the upsert, after which the id would always be found. The answer also
    // decides between created and updated, and `Persist` takes back only a created row.
    const IdStanding standing = TRY(prefixed("upsert automation: ", standing_in(database, it.ID)));
    // "Daily" and "daily" are two keys to the table but one folder on a file system that ignores
    // case.
    if (standing == IdStanding::only_case_twin) {
        return fail("id {} differs from another automation's only in letter case", in_quotes(it.ID));
    }
    const SqlRow values{
        it.ID,       it.Name,  it.Prompt,          it.Status,      it.NextRunAtMs, json_string_array(it.Cwds),
        it.RRule,    it.Model, it.ReasoningEffort, it.CreatedAtMs, it.UpdatedAtMs, it.TargetType,
        it.ProjectID};
    TRY(prefixed("upsert automation: ", database.run(kUpsert, values)));
    return standing == IdStanding::taken ? RowWrite::updated : RowWrite::created;
}

Result<RowDeletion> delete_row(const Path& codexHome, const std::string& id) {
    // Unlike a read, a deletion goes ahead without a database that cannot be examined: its folder still goes.
    const auto info = file_info(database_file(codexHome));
    if (!info || !info->has_value()) return RowDeletion::none_found;
    Database database = TRY(open_database(codexHome));
    const SqlRow parameters{id};
    TRY(database.run("DELETE FROM automations WHERE id=?", parameters));
    // Asked right after the DELETE, before `standing_in` runs another statement on this
    // connection.
    if (database.changed_rows() > 0) return RowDeletion::deleted;
    // Reached only when nothing was deleted. The twin is reported apart so that `Delete` leaves
    // the folder alone.
    const IdStanding standing = TRY(standing_in(database, id));
    return standing == IdStanding::only_case_twin ? RowDeletion::only_case_twin : RowDeletion::none_found;
}

}  // namespace tarvel::automation
