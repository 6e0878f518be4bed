#include "base/poisonable_lock.h"

namespace tarvel {

PoisonableLock::Guard::~Guard() {
    if (held_.owns_lock() && std::uncaught_exceptions() > exceptions_at_entry_) owner_->poisoned_ = true;
}

Result<PoisonableLock::Guard> PoisonableLock::lock() {
    Guard guard(*this);
    if (poisoned_) return fail(poison_text_);
    return guard;
}

std::optional<PoisonableLock::Guard> PoisonableLock::try_lock() {
    Guard guard(*this, std::try_to_lock);
    if (!guard.held_.owns_lock() || poisoned_) return std::nullopt;
    return guard;
}

}  // namespace tarvel
