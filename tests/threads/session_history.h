#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The changes of the session that a test makes, one after another, on a clock that ticks as each begins and ends.
// Whether a gateway token that a sync wrote was still the session's then follows from it.

namespace tarvel {

class SessionHistory {
public:
    using Tick = std::uint64_t;

    /// Even while no change is under way.
    Tick now() const { return clock_; }

    /// Makes a change, during which the tokens `current` are those of the session. None of them when it signs out.
    template <class Change>
    void make(const std::set<std::string>& current, Change change) {
        begin(current);
        change();
        end();
    }

    /// For the change under way, before it makes `tokens` current as well.
    void also_current(const std::set<std::string>& tokens);

    /// Whether a sync may have written `token` at some moment from `since` on: a change under way then or later made
    /// it current, or the change that last made it current has not been overtaken by another that has ended.
    bool was_current_since(const std::string& token, Tick since) const;

private:
    struct Change {
        Tick begun;
        Tick ended;
        std::set<std::string> current;
    };

    void begin(const std::set<std::string>& current);
    void end();

    std::atomic<Tick> clock_ = 0;
    mutable std::mutex mutex_;
    std::vector<Change> changes_;
};

}  // namespace tarvel
