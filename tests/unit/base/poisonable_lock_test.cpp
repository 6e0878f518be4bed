#include "base/poisonable_lock.h"

#include <gtest/gtest.h>

#include "base/worker.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

TEST(PoisonableLock, AnExceptionInTheLockedRegionPoisonsItForGood) {
    PoisonableLock lock("poisoned");
    EXPECT_TRUE(lock.lock());

    const auto ran = run_guarded("the job", [&] {
        const auto guard = must(lock.lock());
        throw std::runtime_error("surprise");
    });

    EXPECT_EQ(error_of(ran), "the job failed unexpectedly: surprise");
    EXPECT_EQ(error_of(lock.lock()), "poisoned");
    EXPECT_EQ(error_of(lock.lock()), "poisoned");
}

}  // namespace
}  // namespace tarvel
