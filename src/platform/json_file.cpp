/*
 * Turns a failure at any stage, reading or parsing, into null.
 */
#include "platform/json_file.h"

#include "base/json.h"
#include "platform/files.h"

namespace tarvel {

Json read_json_file_or_null(const Path& path) {
    return parse_json(read_file(path).value_or(std::nullopt).value_or("")).value_or(Json());
}

}  // namespace tarvel
