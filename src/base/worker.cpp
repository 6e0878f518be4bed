#include "base/worker.h"

#include <exception>
#include <thread>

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

}  // namespace tarvel
