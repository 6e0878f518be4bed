#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/result.h"

namespace tarvel {

/// A mutex that remembers when an exception left its locked region: what it guards may then be half changed,
/// so every later `lock` fails with the poison text until the process ends.
class PoisonableLock {
public:
    class [[nodiscard]] Guard {
    public:
        Guard(Guard&&) noexcept = default;
        ~Guard();

    private:
        friend PoisonableLock;
        explicit Guard(PoisonableLock& owner, auto... how) : owner_(&owner), held_(owner.mutex_, how...) {}

        PoisonableLock* owner_;
        std::unique_lock<std::mutex> held_;
        int exceptions_at_entry_ = std::uncaught_exceptions();
    };

    /// `poison_text` must outlive the lock, as a literal does.
    explicit PoisonableLock(std::string_view poison_text) : poison_text_(poison_text) {}

    Result<Guard> lock();

    /// Nullopt when another thread holds the lock, or it is poisoned.
    std::optional<Guard> try_lock();

    /// For a value that one assignment replaces, and that therefore cannot be half changed.
    Guard lock_even_if_poisoned() { return Guard(*this); }

private:
    std::mutex mutex_;
    bool poisoned_ = false;
    std::string_view poison_text_;
};

}  // namespace tarvel
