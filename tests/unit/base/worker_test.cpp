/*
 * Checks through the jobs' side effects that a lane runs its jobs singly, in order, and goes on
 * after one that throws. Promises stand in for sleeps, so the outcome does not hang on timing.
 */
#include "base/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <numeric>
#include <vector>

namespace tarvel {
namespace {

TEST(WorkerLane, RunsItsJobsOneAtATimeInTheOrderOfPosting) {
    constexpr int kJobs = 20;
    const WorkerLane lane;
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::promise<void> first_may_end;
    std::promise<void> last_ended;
    const std::shared_future<void> may_end = first_may_end.get_future().share();

    for (int job = 0; job < kJobs; ++job) {
        lane.post("job", [&, job] {
            // The old value counts the jobs still inside, so anything above zero is an overlap.
            if (running++ > 0) overlapped = true;
            // The others are all posted while the first still runs.
            if (job == 0) may_end.wait();
            {
                const std::scoped_lock lock(mutex);
                order.push_back(job);
            }
            --running;
            if (job == kJobs - 1) last_ended.set_value();
        });
    }
    first_may_end.set_value();
    // Waiting for the last job also makes its writes visible here, so order can be read below
    // without the lock.
    last_ended.get_future().wait();

    std::vector<int> posted(kJobs);
    std::iota(posted.begin(), posted.end(), 0);
    EXPECT_EQ(order, posted);
    EXPECT_FALSE(overlapped);
}

TEST(WorkerLane, RunsWhatIsPostedLaterAndAfterAJobThatThrew) {
    const WorkerLane lane;
    lane.post("failing job", [] { throw std::runtime_error("surprise"); });
    for (int round = 0; round < 2; ++round) {
        std::promise<void> ran;
        lane.post("job", [&] { ran.set_value(); });
        // The job holds ran by reference, so the round may not end before it has run.
        ran.get_future().wait();
    }
}

}  // namespace
}  // namespace tarvel
