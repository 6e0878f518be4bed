/*
 * Waits on a set of the names of unfinished jobs, which each thread shrinks once its job returns.
 */
#include "threads/run_together.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tarvel {

void run_together(const Jobs& jobs, std::chrono::seconds deadline) {
    std::mutex mutex;
    std::condition_variable finished;
    std::set<std::string> running;
    // Filled before a thread starts, so that the wait below cannot find the set empty too early.
    for (const auto& [name, job] : jobs) running.insert(name);
    // Declared after what the threads use, so that it is destroyed first and joins them while the
    // mutex still exists.
    std::vector<std::jthread> threads;
    for (const auto& [name, job] : jobs) {
        threads.emplace_back([&, name, job] {
            job();
            const std::scoped_lock lock(mutex);
            running.erase(name);
            finished.notify_all();
        });
    }
    std::unique_lock lock(mutex);
    if (finished.wait_for(lock, deadline, [&] { return running.empty(); })) return;
    std::string names;
    for (const std::string& name : running) names += " " + name;
    std::fprintf(stderr, "deadlock: still running after %lld s:%s\n", static_cast<long long>(deadline.count()),
                 names.c_str());
    std::fflush(stderr);
    // Runs no destructors, since that of `threads` would join the stuck jobs and hang.
    std::_Exit(1);
}

}  // namespace tarvel
