#include <gtest/gtest.h>

#include "base/json_fields.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

struct Listed {
    std::string name;
    std::optional<std::string> note;
    std::vector<std::string> tags;

    Json to_json() const;
    static Result<Listed> from_json(const Json& json);
};

struct Defaulted {
    bool on = true;
    std::vector<Listed> items;

    Json to_json() const;
    static Result<Defaulted> from_json(const Json& json);
};

TARVEL_JSON_FIELDS(Listed, name, note, tags)
TARVEL_JSON_FIELDS_WITH_DEFAULTS(Defaulted, on, items)

TEST(JsonFields, WriteEveryFieldInTheListedOrder) {
    const Defaulted record{.on = false, .items = {{.name = "b", .tags = {"x"}}}};
    EXPECT_EQ(json_text(record.to_json()), R"({"on":false,"items":[{"name":"b","note":null,"tags":["x"]}]})");
    EXPECT_EQ(must(read_json<Defaulted>(record.to_json())).items.at(0).tags, std::vector<std::string>{"x"});
}

TEST(JsonFields, ReadStrictlyWithOnlyOptionalsOrDefaultsMissing) {
    EXPECT_EQ(must(parse_json_as<Listed>(R"({"name":"a","tags":[]})")).note, std::nullopt);
    EXPECT_TRUE(must(parse_json_as<Defaulted>("{}")).on);
    for (const auto& [text, error] : std::initializer_list<std::pair<const char*, const char*>>{
             {R"({"note":"n","tags":[]})", "missing field `name`"},
             {R"({"name":"a","tags":[1]})", "field `tags`: invalid type: number, expected a string"},
             {R"({"name":"a","note":1,"tags":[]})", "field `note`: invalid type: number, expected a string"},
             {"[]", "invalid type: array, expected an object"},
         }) {
        EXPECT_EQ(error_of(parse_json_as<Listed>(text)), error) << text;
    }
    EXPECT_EQ(error_of(parse_json_as<Defaulted>(R"({"on":null})")),
              "field `on`: invalid type: null, expected a boolean");
}

}  // namespace
}  // namespace tarvel
