#include "platform/process.h"

#include <unistd.h>

#include <algorithm>
#include <future>

namespace tarvel {
namespace {

using namespace std::chrono_literals;

std::string drain(Child& child, Child::Stream stream, const Stopwatch& stopwatch, Duration limit) {
    std::string all;
    while (stopwatch.elapsed() < limit) {
        const auto bytes = child.read_while_alive(stream, stopwatch.remaining(limit));
        if (!bytes) break;
        all += *bytes;
    }
    return all;
}

}  // namespace

std::optional<std::string> Child::read_while_alive(Stream stream, Duration limit) {
    const Stopwatch stopwatch;
    while (true) {
        // Asked before the read, so that the child's last words are not missed.
        const bool gone = wait(0ms).has_value();
        auto bytes = read(stream, gone ? 0ms : std::min<Duration>(stopwatch.remaining(limit), 250ms));
        if (!bytes || !bytes->empty()) return bytes;
        if (gone) return std::nullopt;
        if (stopwatch.elapsed() >= limit) return bytes;
    }
}

Result<ProcessOutput> run_to_end(const Launch& launch, Duration limit) {
    const Stopwatch stopwatch;
    Child child = TRY(Child::start(launch, {.output = true, .errors = true}));
    auto errors = std::async(std::launch::async, [&] { return drain(child, Child::Stream::errors, stopwatch, limit); });
    std::string output = drain(child, Child::Stream::output, stopwatch, limit);
    const auto status = child.wait(stopwatch.remaining(limit));
    if (!status) return fail("{} did not end within {} ms", path_text(launch.program.filename()), limit.count());
    return ProcessOutput{*status, std::move(output), errors.get()};
}

std::uint32_t own_process_id() {
    return static_cast<std::uint32_t>(::getpid());
}

}  // namespace tarvel
