#include "base/worker.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "base/diagnostic.h"

namespace tarvel {

Result<void> run_guarded(std::string_view job, const std::function<void()>& work) {
    return result_guarded(job, [&] {
        work();
        return Result<void>();
    });
}

Result<void> result_guarded(std::string_view job, const std::function<Result<void>()>& work) {
    try {
        return work();
    } catch (const std::exception& error) {
        return fail("{} failed unexpectedly: {}", job, error.what());
    }
}

void run_reported(std::string_view job, const std::function<void()>& work) {
    if (const auto ran = run_guarded(job, work); !ran) diagnostic(ran.error());
}

void start_worker(std::string job, std::function<void()> work) {
    run_reported(job, [&] { std::thread(run_reported, job, std::move(work)).detach(); });
}

struct WorkerLane::Queue {
    std::mutex mutex;
    std::deque<std::pair<std::string, std::function<void()>>> jobs;
    bool draining = false;  ///< Whether a worker runs the jobs, and will see the ones posted now.

    void drain() {
        while (true) {
            std::unique_lock lock(mutex);
            if (jobs.empty()) {
                draining = false;
                return;
            }
            auto [job, work] = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            run_reported(job, work);
        }
    }
};

WorkerLane::WorkerLane() : queue_(std::make_shared<Queue>()) {}

void WorkerLane::post(std::string job, std::function<void()> work) const {
    const std::scoped_lock lock(queue_->mutex);
    queue_->jobs.emplace_back(std::move(job), std::move(work));
    if (queue_->draining) return;
    // The worker keeps the queue, which may outlive every copy of the lane. Where no thread can be had, the job waits
    // for the next post.
    const auto started = run_guarded("worker lane", [&] {
        std::thread([queue = queue_] { run_reported("worker lane", [&] { queue->drain(); }); }).detach();
    });
    if (!started) return diagnostic(started.error());
    queue_->draining = true;
}

}  // namespace tarvel
