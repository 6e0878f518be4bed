#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/command.h"

// Rows for commands that take long. The call answers null at once, the function runs on a worker of its own, and its
// outcome reaches the page as an event. The function itself knows nothing of this.

namespace tarvel {

enum class ReplyShape {
    full,     ///< Always both `data` and `error`, one of them null.
    reduced,  ///< Only the one that applies.
};

/// The `CommandResultEvent` for a call's outcome.
Json command_result_event(std::string_view req_id, const host::Answer& outcome, ReplyShape shape);

namespace detail {

using Work = std::function<host::Answer()>;
using ReadWork = std::function<Result<Work>(const Json& args)>;

template <auto Function, class... Keys>
ReadWork work_reader(std::string_view name, Keys... keys) {
    return [signature = host::Signature<Function>(name, keys...)](const Json& args) -> Result<Work> {
        auto arguments = TRY(signature.read(args));
        return [arguments = std::move(arguments)] { return host::Signature<Function>::call(arguments); };
    };
}

using Keys = std::vector<std::string_view>;

host::Command reply_command(std::string_view name, std::string_view event, ReplyShape shape, Keys keys,
                            ReadWork read_work);
host::Command status_command(std::string_view name, std::string_view event, Keys keys, ReadWork read_work);
host::Command silent_command(std::string_view name, Keys keys, ReadWork read_work);

}  // namespace detail

/// Also takes `reqId`, which its row does not list among its keys, and emits `event` with the `CommandResultEvent`.
template <auto Function, ReplyShape Shape = ReplyShape::full, class... Keys>
host::Command reply_command(std::string_view name, std::string_view event, Keys... keys) {
    return detail::reply_command(name, event, Shape, {keys...}, detail::work_reader<Function>(name, keys...));
}

/// Emits `event` with the function's value, which has to tell of a failure itself.
template <auto Function, class... Keys>
host::Command status_command(std::string_view name, std::string_view event, Keys... keys) {
    return detail::status_command(name, event, {keys...}, detail::work_reader<Function>(name, keys...));
}

/// Emits nothing.
template <auto Function, class... Keys>
host::Command silent_command(std::string_view name, Keys... keys) {
    return detail::silent_command(name, {keys...}, detail::work_reader<Function>(name, keys...));
}

}  // namespace tarvel
