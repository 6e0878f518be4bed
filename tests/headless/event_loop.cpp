#include "platform/event_loop.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace tarvel {
namespace {

std::mutex lock;
std::condition_variable posted;
std::deque<std::function<void()>> tasks;
bool quitting = false;

std::function<void()> next_task() {
    std::unique_lock guard(lock);
    posted.wait(guard, [] { return !tasks.empty(); });
    auto task = std::move(tasks.front());
    tasks.pop_front();
    return task;
}

}  // namespace

Result<void> open_desktop() {
    return {};
}

void run_event_loop() {
    while (!quitting) next_task()();
}

void quit_event_loop() {
    quitting = true;
}

void post_to_main_thread(std::function<void()> task) {
    const std::scoped_lock guard(lock);
    tasks.push_back(std::move(task));
    posted.notify_one();
}

}  // namespace tarvel
