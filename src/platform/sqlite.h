#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/result.h"
#include "platform/path.h"

struct sqlite3;

namespace tarvel {

/// NULL, an integer, a real number, or the bytes of a text or blob.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

/// One connection to an SQLite database. It never waits for another writer's lock. Errors are SQLite's own texts.
class Database {
public:
    enum class Access { read_only, read_write_create };

    static Result<Database> open(const Path& file, Access access);

    /// Runs one statement, with `parameters` bound to its question marks, and answers all its rows.
    Result<std::vector<SqlRow>> run(const char* sql, const SqlRow& parameters = {});

    /// How many rows the last statement changed.
    int changed_rows() const;

private:
    std::shared_ptr<sqlite3> connection_;
};

}  // namespace tarvel
