/*
 * Logs each change with its start and end ticks, and judges a token by when the change after the
 * one that carried it ended.
 */
#include "threads/session_history.h"

#include <limits>

namespace tarvel {
namespace {

constexpr SessionHistory::Tick kNotYet = std::numeric_limits<SessionHistory::Tick>::max();

}  // namespace

void SessionHistory::begin(const std::set<std::string>& current) {
    const std::scoped_lock lock(mutex_);
    changes_.push_back({++clock_, kNotYet, current});
}

void SessionHistory::end() {
    const std::scoped_lock lock(mutex_);
    // Needs a `begin` before it, as `back` of an empty vector is undefined.
    changes_.back().ended = ++clock_;
}

void SessionHistory::also_current(const std::set<std::string>& tokens) {
    const std::scoped_lock lock(mutex_);
    changes_.back().current.insert(tokens.begin(), tokens.end());
}

bool SessionHistory::was_current_since(const std::string& token, Tick since) const {
    const std::scoped_lock lock(mutex_);
    for (std::size_t change = 0; change < changes_.size(); ++change) {
        if (!changes_[change].current.contains(token)) continue;
        // With changes at ticks 1 to 2 and 3 to 4, a token of the first alone counts for `since` 3
        // but not for 4. While the second is open its end is `kNotYet`, so the token still counts.
        const Tick overtaken = change + 1 < changes_.size() ? changes_[change + 1].ended : kNotYet;
        if (overtaken > since) return true;
    }
    return false;
}

}  // namespace tarvel
