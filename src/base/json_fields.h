#pragma once

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/json_read.h"

// A record whose JSON is just its fields, each as the member of its own name, lists those fields once, and the JSON
// library's field macros expand that list: a field is written by the library's own conversion and read by
// `read_into`, which is strict and throws nothing. A record that renames, leaves out or converts a member spells its
// own `to_json` and `from_json`.

#define TARVEL_JSON_WRITE_FIELD(field) tarvel_json[#field] = tarvel_record.field;
#define TARVEL_JSON_READ_FIELD(field) TRY(::tarvel::read_into(tarvel_record.field, tarvel_json, #field));
#define TARVEL_JSON_READ_FIELD_IF_PRESENT(field) \
    TRY(::tarvel::read_into_if_present(tarvel_record.field, tarvel_json, #field));
#define TARVEL_JSON_EACH_FIELD(step, ...) NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(step, __VA_ARGS__))
#define TARVEL_JSON_READ_EACH_FIELD(step, into, from, ...) \
    do {                                                   \
        auto& tarvel_record = (into);                      \
        const ::tarvel::Json& tarvel_json = (from);        \
        TARVEL_JSON_EACH_FIELD(step, __VA_ARGS__)          \
    } while (false)
#define TARVEL_JSON_READ_FUNCTION(read_fields, Record, ...)                  \
    ::tarvel::Result<Record> Record::from_json(const ::tarvel::Json& json) { \
        Record record;                                                       \
        read_fields(record, json, __VA_ARGS__);                              \
        return record;                                                       \
    }

/// Reads the member of each field's name from `from` into that field of `into`, by `read_into`: each must be there
/// unless its field is an optional. Returns the error from the enclosing function.
#define TARVEL_JSON_READ_FIELDS(into, from, ...) \
    TARVEL_JSON_READ_EACH_FIELD(TARVEL_JSON_READ_FIELD, into, from, __VA_ARGS__)

/// Likewise, by `read_into_if_present`: a missing member leaves its field as it is.
#define TARVEL_JSON_READ_FIELDS_IF_PRESENT(into, from, ...) \
    TARVEL_JSON_READ_EACH_FIELD(TARVEL_JSON_READ_FIELD_IF_PRESENT, into, from, __VA_ARGS__)

/// Defines `Record::to_json`, which writes the fields in this order.
#define TARVEL_JSON_WRITER(Record, ...)                              \
    ::tarvel::Json Record::to_json() const {                         \
        ::tarvel::Json tarvel_json = ::tarvel::Json::object();       \
        const Record& tarvel_record = *this;                         \
        TARVEL_JSON_EACH_FIELD(TARVEL_JSON_WRITE_FIELD, __VA_ARGS__) \
        return tarvel_json;                                          \
    }

/// Defines `Record::from_json` by `TARVEL_JSON_READ_FIELDS`.
#define TARVEL_JSON_READER(Record, ...) TARVEL_JSON_READ_FUNCTION(TARVEL_JSON_READ_FIELDS, Record, __VA_ARGS__)

/// Both, from one list.
#define TARVEL_JSON_FIELDS(Record, ...) TARVEL_JSON_WRITER(Record, __VA_ARGS__) TARVEL_JSON_READER(Record, __VA_ARGS__)

/// Both, where a missing member leaves its field at its default.
#define TARVEL_JSON_FIELDS_WITH_DEFAULTS(Record, ...) \
    TARVEL_JSON_WRITER(Record, __VA_ARGS__)           \
    TARVEL_JSON_READ_FUNCTION(TARVEL_JSON_READ_FIELDS_IF_PRESENT, Record, __VA_ARGS__)
