#include "platform/sqlite.h"

#include <sqlite3.h>

namespace tarvel {
namespace {

int bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, index, *integer);
    if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *real);
    if (const auto* text = std::get_if<std::string>(&value)) {
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return sqlite3_bind_null(statement, index);
}

SqlValue column_value(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return std::int64_t{sqlite3_column_int64(statement, column)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        default:
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(bytes, bytes + sqlite3_column_bytes(statement, column));
    }
}

}  // namespace

Result<Database> Database::open(const Path& file, Access access) {
    const int flags = access == Access::read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* connection = nullptr;
    const int status = sqlite3_open_v2(file.string().c_str(), &connection, flags, nullptr);
    Database database;
    database.connection_.reset(connection, sqlite3_close);
    if (status != SQLITE_OK) return fail(sqlite3_errstr(status));
    return database;
}

Result<std::vector<SqlRow>> Database::run(const char* sql, const SqlRow& parameters) {
    const auto failure = [this] { return fail(sqlite3_errmsg(connection_.get())); };
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_.get(), sql, -1, &statement, nullptr) != SQLITE_OK) return failure();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(statement, sqlite3_finalize);

    int index = 0;
    for (const SqlValue& parameter : parameters) {
        if (bind(statement, ++index, parameter) != SQLITE_OK) return failure();
    }
    std::vector<SqlRow> rows;
    for (int status = 0; (status = sqlite3_step(statement)) != SQLITE_DONE;) {
        if (status != SQLITE_ROW) return failure();
        SqlRow& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            row.push_back(column_value(statement, column));
        }
    }
    return rows;
}

int Database::changed_rows() const {
    return sqlite3_changes(connection_.get());
}

}  // namespace tarvel
