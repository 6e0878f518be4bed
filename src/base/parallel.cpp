#include "base/parallel.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace tarvel {
namespace {

/// Our work reads files, and more threads than this only wait for the disk or the memory bus.
constexpr std::size_t kMaxThreads = 8;

}  // namespace

void for_each_in_parallel(std::size_t count, const std::function<void(std::size_t index)>& work) {
    std::atomic<std::size_t> next = 0;
    const auto take_turns = [&] {
        for (std::size_t index = next++; index < count; index = next++) work(index);
    };

    const std::size_t threads = std::min<std::size_t>({std::thread::hardware_concurrency(), kMaxThreads, count});
    std::vector<std::future<void>> others;
    for (std::size_t started = 1; started < threads; ++started) others.push_back(std::async(take_turns));
    take_turns();
    for (auto& other : others) other.get();
}

}  // namespace tarvel
