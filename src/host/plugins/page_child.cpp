/*
 * Carries a child's output, errors and exit to the page on a channel, and the page's texts to the
 * child's input. One worker reads and waits for the end while another writes, so neither holds up
 * the other. `lock_` guards the queue and `ended_`, through which the threads meet.
 */
#include "host/plugins/page_child.h"

#include <future>

#include "base/json.h"
#include "base/worker.h"
#include "host/events.h"

namespace tarvel::host {

using namespace std::chrono_literals;

Result<std::shared_ptr<PageChild>> PageChild::start(const Launch& launch, std::uint64_t channel) {
    Child child = TRY(Child::start(launch, {.input = true, .output = true, .errors = true}));
    auto started = std::make_shared<PageChild>(std::move(child), channel);
    // Both workers hold the shared pointer, so the object outlives its entry in the caller's table
    // until they return.
    start_worker("child output", [started] { started->supervise(); });
    start_worker("child input", [started] { started->feed_input(); });
    return started;
}

bool PageChild::has_ended() {
    const std::scoped_lock guard(lock_);
    return ended_;
}

void PageChild::write(std::string text) {
    const std::scoped_lock guard(lock_);
    unwritten_.push_back(std::move(text));
    changed_.notify_one();
}

void PageChild::abandon() {
    // Set before the kill, so that the exit it brings about is not reported.
    abandoned_ = true;
    kill();
}

/// The end is reported last, after all output.
void PageChild::supervise() {
    // Both streams are read at once. Read in turn, a child that fills the second pipe would block
    // and never close the first.
    auto errors = std::async(std::launch::async, [this] { forward(Child::Stream::errors, "stderr"); });
    forward(Child::Stream::output, "stdout");
    errors.get();
    std::optional<ExitStatus> status;
    while (!status) status = child_.wait(1h);
    {
        const std::scoped_lock guard(lock_);
        // Set under the lock, so that `feed_input` cannot miss it between its test and its sleep.
        // Texts still queued are then dropped.
        ended_ = true;
        changed_.notify_one();
    }
    send({{"kind", "exit"}, {"code", status->code}, {"signal", status->signal}});
}

/// Cuts only after a line break, and so never through a character.
void PageChild::forward(Child::Stream stream, std::string_view kind) {
    std::string piece;
    const auto send_piece = [&] { send({{"kind", kind}, {"text", std::exchange(piece, {})}}); };
    while (const auto bytes = child_.read_while_alive(stream, 1h)) {
        for (const char byte : *bytes) {
            piece += byte;
            // "ab\r\ncd" goes out as "ab\r", "\n" and, once the stream ends, "cd".
            if (byte == '\n' || byte == '\r') send_piece();
        }
    }
    if (!piece.empty()) send_piece();
}

void PageChild::feed_input() {
    while (true) {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [this] { return ended_ || !unwritten_.empty(); });
        if (ended_) return;
        const std::string text = std::move(unwritten_.front());
        unwritten_.pop_front();
        // The write may block while the child does not read. With the lock still held, `write` and
        // `has_ended` would block their callers too.
        guard.unlock();
        if (const auto written = child_.write(text); !written) send({{"kind", "error"}, {"text", written.error()}});
    }
}

void PageChild::send(const Json& message) const {
    if (!abandoned_) send_on_channel(channel_, message);
}

}  // namespace tarvel::host
