#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "base/json_fwd.h"
#include "platform/process.h"

namespace tarvel::host {

/// A child that the page has started. Its output and its end stream to the page on a channel.
class PageChild {
public:
    static Result<std::shared_ptr<PageChild>> start(const Launch& launch, std::uint64_t channel);

    PageChild(Child child, std::uint64_t channel) : child_(std::move(child)), channel_(channel) {}

    std::uint32_t pid() const { return child_.pid(); }
    bool has_ended();

    /// Returns at once, so that a child that does not read cannot hold the window still. Texts arrive in order.
    void write(std::string text);

    void kill() { child_.kill(); }

    /// Kills the child and sends nothing more, since the channel now leads to another document.
    void abandon();

private:
    void supervise();
    void forward(Child::Stream stream, std::string_view kind);
    void feed_input();
    void send(const Json& message) const;

    Child child_;
    std::uint64_t channel_;
    std::atomic<bool> abandoned_ = false;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::string> unwritten_;
    bool ended_ = false;
};

}  // namespace tarvel::host
