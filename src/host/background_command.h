#pragma once

#include "base/worker.h"
#include "host/command.h"

namespace tarvel::host {

namespace detail {

/// Runs `inner`, and rejects the call with the error of an exception that leaves it.
inline void run_answering(const Command& inner, const Json& args, const Respond& respond) {
    const auto ran = run_guarded(inner.name, [&] { inner.run(args, respond); });
    if (!ran) respond(fail(ran.error()));
}

}  // namespace detail

/// `inner` on a worker, so that the window goes on while the page waits for the answer, which stays as it was.
inline Command on_worker(Command inner) {
    Command outer = inner;
    outer.run = [inner = std::move(inner)](const Json& args, const Respond& respond) {
        start_worker(std::string(inner.name), [inner, args, respond] { detail::run_answering(inner, args, respond); });
    };
    return outer;
}

/// Like `on_worker`, for changes that must take effect in the order that the page sent them: each call on `lane`
/// starts once the calls sent to it before have been answered.
inline Command on_lane(const WorkerLane& lane, Command inner) {
    Command outer = inner;
    outer.run = [lane, inner = std::move(inner)](const Json& args, const Respond& respond) {
        lane.post(std::string(inner.name), [inner, args, respond] { detail::run_answering(inner, args, respond); });
    };
    return outer;
}

/// Like `command`, for a function that waits on the network or on another program.
template <auto Function, class... Keys>
Command background_command(std::string_view name, Keys... keys) {
    return on_worker(command<Function>(name, keys...));
}

/// Like `command`, for a change that must take effect after those sent to `lane` before it.
template <auto Function, class... Keys>
Command lane_command(const WorkerLane& lane, std::string_view name, Keys... keys) {
    return on_lane(lane, command<Function>(name, keys...));
}

}  // namespace tarvel::host
