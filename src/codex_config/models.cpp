#include "codex_config/models.h"

#include <utility>

#include "base/text.h"

namespace tarvel {
namespace {

const std::vector<std::string> kUsualLevels{"low", "medium", "high", "xhigh"};

std::string catalog_model_alias(std::string_view model) {
    return replace_all(model, "gpt-5-6-", "gpt-5.6-");
}

/// The server spells a model's name in several ways.
template <class Value>
std::optional<Value> find_for_model(const std::map<std::string, Value>& by_model, std::string_view model) {
    for (const std::string& name : {std::string(model), replace_all(model, ".", "-"), catalog_model_alias(model)}) {
        if (const auto found = by_model.find(name); found != by_model.end()) return found->second;
    }
    return std::nullopt;
}

}  // namespace

std::string normalize_model_name(std::string_view name) {
    const auto rest = strip_prefix(name, "gpt-5-");
    return rest ? "gpt-5." + std::string(*rest) : std::string(name);
}

std::vector<std::string> dedupe_catalog_models(const std::vector<std::string>& models) {
    std::vector<std::string> distinct;
    for (const std::string& model : models) {
        std::string name = normalize_model_name(model);
        if (!is_one_of(name, distinct)) distinct.push_back(std::move(name));
    }
    return distinct;
}

std::optional<std::string> pick_default_model(const std::vector<std::string>& models) {
    for (const char* preferred : {"gpt-6.1-sol", "gpt-6-astra", "gpt-6-sol", "gpt-6-luna", "gpt-5.5"}) {
        if (is_one_of(preferred, models)) return preferred;
    }
    if (models.empty()) return std::nullopt;
    return models.front();
}

std::vector<std::string> levels_for_model(std::string_view model, const ReasoningLevels& levels) {
    const auto found = find_for_model(levels, model);
    return found && !found->empty() ? *found : kUsualLevels;
}

std::string default_effort_for_model(std::string_view model, const ReasoningLevels& levels,
                                     const std::map<std::string, std::string>& defaults) {
    const auto effort = find_for_model(defaults, model);
    return effort && is_one_of(*effort, find_for_model(levels, model).value_or(kUsualLevels)) ? *effort : "high";
}

}  // namespace tarvel
