#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tarvel {

/// Runs `work`, and turns an exception that leaves it into an error that names `job`.
Result<void> run_guarded(std::string_view job, const std::function<void()>& work);

/// Like `run_guarded`, for work that has errors of its own.
Result<void> result_guarded(std::string_view job, const std::function<Result<void>()>& work);

/// Runs `work`, and turns an exception that leaves it into a diagnostic line.
void run_reported(std::string_view job, const std::function<void()>& work);

/// `handler` under `run_reported`, for a caller that must never see an exception, such as the system's event loop.
template <class Handler>
auto guarded(std::string_view job, Handler handler) {
    return [job, handler](const auto&... arguments) { run_reported(job, [&] { handler(arguments...); }); };
}

/// Runs `work` on a new thread that nobody waits for. An exception ends only that thread, with a diagnostic line.
void start_worker(std::string job, std::function<void()> work);

/// Runs work one job at a time, in the order that it was posted, on a worker that lives while there is work.
/// Copies share one lane.
class WorkerLane {
public:
    WorkerLane();

    /// Like `start_worker`, but `work` starts only once everything posted before it has ended.
    void post(std::string job, std::function<void()> work) const;

private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
};

}  // namespace tarvel
