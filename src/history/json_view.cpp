#include "history/json_view.h"

#include "base/json.h"

namespace tarvel {
namespace {

/// The parser grows with the lines that it meets.
constexpr std::size_t kInitialCapacity = 4096;

template <class T>
std::optional<T> value_as(const std::optional<simdjson::dom::element>& element) {
    T value{};
    if (!element || element->get(value) != simdjson::SUCCESS) return std::nullopt;
    return value;
}

}  // namespace

JsonView JsonView::operator[](std::string_view key) const {
    simdjson::dom::element member;
    if (!element_ || element_->at_key(key).get(member) != simdjson::SUCCESS) return {};
    return JsonView(member);
}

std::optional<std::string_view> JsonView::text() const {
    return value_as<std::string_view>(element_);
}

std::optional<std::uint64_t> JsonView::count() const {
    return value_as<std::uint64_t>(element_);
}

std::vector<JsonView> JsonView::elements() const {
    std::vector<JsonView> views;
    if (const auto list = value_as<simdjson::dom::array>(element_)) {
        for (const simdjson::dom::element element : *list) views.emplace_back(element);
    }
    return views;
}

Json JsonView::copy() const {
    return element_ ? parse_json(simdjson::minify(*element_)).value_or(Json()) : Json();
}

JsonLineParser::JsonLineParser() {
    // simdjson counts the document itself as a level.
    if (parser_.allocate(kInitialCapacity, kMaxJsonDepth + 1) != simdjson::SUCCESS) throw std::bad_alloc();
}

JsonView JsonLineParser::parse(std::string_view line) {
    if (line.empty()) return {};
    simdjson::dom::element root;
    auto error = parser_.parse(line.data(), line.size()).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        // simdjson refuses an integer beyond 64 bits, which our other reader respells as a real number.
        if (const auto json = parse_json(line)) error = parser_.parse(json_text(*json)).get(root);
    }
    return error == simdjson::SUCCESS ? JsonView(root) : JsonView();
}

}  // namespace tarvel
