#include "base/known_secrets.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "base/spelled_secrets.h"

namespace tarvel {
namespace {

struct KnownSecrets {
    /// By holder, each sorted.
    std::map<std::string, std::vector<std::string>, std::less<>> held;
    /// The one given up longest ago first. None is held.
    std::deque<std::string> former;
    /// Each of both, once.
    std::vector<SoughtSecret> sought;
};

std::shared_mutex known_mutex;
KnownSecrets known;

std::atomic<void (*)()> learner = nullptr;
/// What a learner writes is masked too, without asking it again.
thread_local bool is_learning = false;

bool is_held(std::string_view value) {
    return std::ranges::any_of(known.held, [&](const auto& holder) {
        return std::ranges::binary_search(holder.second, value, std::less<>());
    });
}

auto find_sought(std::string_view value) {
    return std::ranges::find(known.sought, value, &SoughtSecret::value);
}

void give_up(std::string value) {
    if (is_held(value)) return;
    known.former.push_back(std::move(value));
    if (known.former.size() <= kMostFormerSecrets) return;
    known.sought.erase(find_sought(known.former.front()));
    known.former.pop_front();
}

bool holds_already(std::string_view holder, const std::vector<std::string>& values) {
    const auto found = known.held.find(holder);
    return found == known.held.end() ? values.empty() : found->second == values;
}

void learn_what_changed() {
    const auto learn = learner.load();
    if (!learn || is_learning) return;
    is_learning = true;
    learn();
    is_learning = false;
}

}  // namespace

void remember_secrets(std::string_view holder, std::vector<std::string> values) {
    std::erase_if(values, [](const std::string& value) { return value.size() < kShortestKnownSecret; });
    std::ranges::sort(values);
    const auto repeated = std::ranges::unique(values);
    values.erase(repeated.begin(), repeated.end());
    // A token is read again for each request, and is mostly the one already known.
    if (const std::shared_lock lock(known_mutex); holds_already(holder, values)) return;

    const std::unique_lock lock(known_mutex);
    if (holds_already(holder, values)) return;
    std::vector<std::string> before;
    if (const auto found = known.held.find(holder); found != known.held.end()) {
        before = std::move(found->second);
        known.held.erase(found);
    }
    for (const std::string& value : values) {
        if (const auto former = std::ranges::find(known.former, value); former != known.former.end()) {
            known.former.erase(former);
        } else if (find_sought(value) == known.sought.end()) {
            known.sought.push_back(sought_secret(value));
        }
    }
    if (!values.empty()) known.held.emplace(holder, std::move(values));
    for (std::string& value : before) give_up(std::move(value));
}

void remember_secret(std::string_view holder, std::string_view value) {
    remember_secrets(holder, {std::string(value)});
}

void learn_secrets_before_masking(void (*learn)()) {
    learner = learn;
}

std::string without_known_secrets(std::string_view text) {
    learn_what_changed();
    const std::shared_lock lock(known_mutex);
    return without_spelled_secrets(text, known.sought);
}

}  // namespace tarvel
