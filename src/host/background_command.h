#pragma once

#include "base/worker.h"
#include "host/command.h"

namespace tarvel::host {

/// `inner` on a worker, so that the window goes on while the page waits for the answer, which stays as it was.
inline Command on_worker(Command inner) {
    Command outer = inner;
    outer.run = [inner](const Json& args, const Respond& respond) {
        start_worker(std::string(inner.name), [inner, args, respond] {
            const auto ran = run_guarded(inner.name, [&] { inner.run(args, respond); });
            if (!ran) respond(fail(ran.error()));
        });
    };
    return outer;
}

/// Like `command`, for a function that waits on the network or on another program.
template <auto Function, class... Keys>
Command background_command(std::string_view name, Keys... keys) {
    return on_worker(command<Function>(name, keys...));
}

}  // namespace tarvel::host
