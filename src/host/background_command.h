#pragma once

#include "base/worker.h"
#include "host/command.h"

namespace tarvel::host {

/// Like `command`, but the function runs on a worker, so the window goes on while the page waits for the answer.
template <auto Function, class... Keys>
Command background_command(std::string_view name, Keys... keys) {
    return {name,
            [inner = command<Function>(name, keys...)](const Json& args, const Respond& respond) {
                start_worker(std::string(inner.name), [inner, args, respond] {
                    const auto ran = run_guarded(inner.name, [&] { inner.run(args, respond); });
                    if (!ran) respond(fail(ran.error()));
                });
            },
            {keys...}};
}

}  // namespace tarvel::host
